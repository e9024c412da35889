#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>

// The camera's recording mode ("PVNewCamaraSetAutoVC", "自动录像"): three sections of one row
// ("侦测到异常时", chosen at opening; "24小时"; "从不"), each with its footer note. The choice lasts
// while the page is open; nothing is stored. Object name: "tableViewOutlet"; footers hold a label
// "footerLabel".
class PVNewCamaraSetAutoVC final : public PVBaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    explicit PVNewCamaraSetAutoVC(QObject* parent = nullptr);

    static QStringList rowTexts();
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int m_chosenRow = 0;
    QPointer<TableView> m_tableViewOutlet;
};
