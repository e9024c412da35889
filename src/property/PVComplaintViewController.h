#pragma once

#include "RequestListPage.h"

#include <QString>

// The resident's complaints and suggestions ("投诉建议", scene "PVComplaintViewController" of
// "MainStoryboard"): pages of 10 from "advice/load" (no village sent), the first page loaded afresh
// each time the page is about to show; pull to refresh, pull up for the next page ("没有更多" after
// the last). A row opens its detail ("PVComplaintDetailViewController"); "添加" (and "立即添加" of
// the empty state) the form ("PVAddCompaintViewController") when the user has a bound house, else
// the house binding. Every reply that is not a transport error clears the complaint unread counter
// and the complaint entries of the message list (PVUnreadService::Complaints).
//
// Object names: "mTableView", "addComplaintBtn" (the right bar button's view).
class PVComplaintViewController final : public RequestListPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("投诉建议");
    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无投诉建议记录哦～，您现在就可以去添加的呢。");

    explicit PVComplaintViewController(QObject* parent = nullptr);

    bool hasNext() const { return m_pager.hasNext(); }
    QVariantList mData() const { return m_rows; }
    TableView* mTableView() const { return m_table; }

    // Loads the first page (with no bound house: the binding invitation, nothing sent).
    Q_INVOKABLE void loadData();
    void addAction(QAbstractButton* sender = nullptr);

    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The first page: loadData.
    void refresh() override;
    void requestMore() override;
    // A first page whose "total" is 0, whatever its list holds.
    bool isEmptyFirstPage(const QVariantMap& result) const override;

private:
    void request();

    QString m_userId;
};
