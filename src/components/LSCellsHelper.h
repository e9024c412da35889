#pragma once

#include "platform/ui/lists/TableViewDataSource.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <functional>

// A table's data source over a page's list: one section, a row per entry. Each row's cell is the
// table's reusable cell "defaultCells" (the table provides it, by its prototype or a registered
// factory), filled by the page's callback with the entry. Every row can be swiped away: while the
// internet is reachable (LSRequestObj::IsEnableIntent) the delete callback (if any) hears of the
// entry, the entry leaves the list and the row the table; offline the alert "您的手机暂时无网络"
// is shown and the row stays.
//
// The list belongs to the page and must outlive the helper; the helper changes it only by deleting.
class LSCellsHelper final : public QObject, public TableViewDataSource {
    Q_OBJECT
public:
    static constexpr const char* kCellIdentifier = "defaultCells";
    using CellBlock = std::function<void(TableViewCell* cell, const QVariant& entry)>;
    using DeleteBlock = std::function<void(const QVariant& entry)>;

    LSCellsHelper(QVariantList* datas, CellBlock andBlock, DeleteBlock deleteData, QObject* parent = nullptr);

    QVariantList* mArray() const { return m_mArray; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, TableViewCell::EditingStyle editingStyle,
                            const IndexPath& indexPath) override;

private:
    QVariantList* m_mArray;
    CellBlock m_dataSource;
    DeleteBlock m_delSource;
};
