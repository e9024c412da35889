#pragma once

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/views/CircularProgressImageView.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

// The user-centre drawer's panel: the head picture (a tap reports tapHeadIconBlock), the nickname
// and the menu (mDic: section → rows {"name", "imageName"}): the wallet; orders, cart, reviews,
// cards, delivery addresses; messages, settings, invites. A tapped row is deselected and reported
// to didSelectRowBlock. The counters are set through the update operations, only on rows on
// screen.
//
// Object names: "headIconView", "nickNameLable", "mTableView".
class FEPopView final : public QWidget, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    using RowBlock = std::function<void(const IndexPath& indexPath)>;

    explicit FEPopView(const QRect& frame, QWidget* parent = nullptr);

    CircularProgressImageView* headIconView() const { return m_headIconView; }
    QLabel* nickNameLable() const { return m_nickNameLable; }
    TableView* mTableView() const { return m_tableView; }
    const QMap<int, QVariantList>& mDic() const { return m_dic; }

    void setDidSelectRowBlock(RowBlock block) { m_didSelectRowBlock = std::move(block); }
    void setTapHeadIconBlock(std::function<void()> block) { m_tapHeadIconBlock = std::move(block); }

    void updateJinEWithString(const QString& text);
    void updateJiFenWithString(const QString& text);
    void updateDingDanWithString(const QString& text);
    void updateGouWuCheWithString(const QString& text);
    void updateXiaoXiWithString(const QString& text);
    // Sections 1 and 2: "" or "0" → no number and no badge, else the number on its badge.
    // Section 0: "" or "0" → no text, else the text ("￥" before it on row 0).
    void reloadRowData(const QString& text, const IndexPath& indexPath);

    // Row height by the screen's height: 480 → 30, 568 → 42, else 44.
    static qreal rowHeight();

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    QPointer<CircularProgressImageView> m_headIconView;
    QPointer<QLabel> m_nickNameLable;
    QPointer<TableView> m_tableView;
    QMap<int, QVariantList> m_dic;
    RowBlock m_didSelectRowBlock;
    std::function<void()> m_tapHeadIconBlock;
};
