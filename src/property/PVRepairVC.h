#pragma once

#include "RequestListPage.h"

// The resident's repair requests ("报修列表", scene "RepairVC" of "MainStoryboard"): pages of 10
// from "user/ser/load", newest first as the server sends them; pull to refresh, pull up for the
// next page ("没有更多" after the last). A row opens its detail ("AddRepairDetailVC"); "添加" (and
// "立即添加" of the empty state) the new-request form ("PVAddRepairVC") when the user has a bound
// house, else the house binding ("BindingHouseVC"). Every reply of the list request clears the
// repair unread counter and the repair entries of the message list (PVUnreadService::Repairs).
//
// Object names: "repairTabelview", "addRepairBtn" (the right bar button's view).
class PVRepairVC final : public RequestListPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("报修列表");
    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无报事报修记录哦～，您现在就可以去添加的呢。");

    explicit PVRepairVC(QObject* parent = nullptr);

    void setPageNum(int pageNum) { m_pageNum = pageNum; }
    bool hasNextPage() const { return m_pager.hasNext(); }
    QVariantList arryData() const { return m_rows; }
    TableView* repairTabelview() const { return m_table; }

    // Loads page pageNum (with no bound house: the binding invitation, nothing sent).
    void loadData();
    void addRepair(QAbstractButton* sender = nullptr);

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    // Page 1 again.
    void refresh() override;
    void requestMore() override;
    // A first page without a list ("result" null).
    bool isEmptyFirstPage(const QVariantMap& result) const override;
};
