/*
 * Holds what the grouped list pages have in common: the table, its section and row counts, the
 * header taps and the gateway subscription. Section counts come from m_groups but row counts from
 * GroupedTableRows, so a page must renew both together and then reload. Gateway messages go to the
 * page's own mqttAndLocal between listenToGateway and viewWillDisappear.
 */
#include "GroupedListPage.h"

#include "GroupedTableRows.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Tag.h"

#include <QPushButton>

GroupedListPage::GroupedListPage(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

GroupedListPage::~GroupedListPage() {
    // Covers a page destroyed without having disappeared first.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

TableView* GroupedListPage::makeTable(QWidget* parent) {
    m_tableViewOutlet = new TableView(parent);
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    return m_tableViewOutlet;
}

void GroupedListPage::listenToGateway() {
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void GroupedListPage::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void GroupedListPage::endRefreshing() {
    // The table is null before makeTable and after its view is gone, and a page may set no refresh
    // header.
    if (m_tableViewOutlet && m_tableViewOutlet->refreshHeader())
        m_tableViewOutlet->refreshHeader()->endRefreshing();
}

int GroupedListPage::numberOfSections(TableView* tableView) {
    Q_UNUSED(tableView);
    return int(m_groups.size());
}

int GroupedListPage::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    // Not the group's size: a closed group gives 0, and an open more-row adds one.
    return GroupedTableRows::numberOfRowsInSection(section);
}

std::optional<qreal> GroupedListPage::heightForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return GroupedTableRows::kHeaderHeight;
}

void GroupedListPage::chickBtnListern(QPushButton* button) {
    // The tag carries the section: 10002 less the base of 10000 is section 2.
    GroupedTableRows::headerTapped(m_tableViewOutlet, Tag::of(button) - GroupedTableRows::kHeaderTagBase);
}

void GroupedListPage::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView == m_tableViewOutlet) GroupedTableRows::keepHeadersScrolling(scrollView);
}
