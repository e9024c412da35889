/*
 * Lists the coupons it was given in a single table and reports the outcome as a row number. Row
 * taps and the bar button both end in choose, which runs the callback and then pops the page.
 * m_stampsList is the only source of rows, so a change to it has to be followed by a table reload.
 * The opener sets the callback and the list from outside; without a callback a tap only closes the
 * page.
 */
#include "Mall_chooseCardViewController.h"
#include "net/ShownFor.h"

#include "Mall_chooseCardCell.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QPushButton>

Mall_chooseCardViewController::Mall_chooseCardViewController(QObject* parent)
    : PVBaseViewController(parent) {}

Mall_chooseCardViewController::~Mall_chooseCardViewController() {
    // The table was given this object as its data source and delegate, so both are cleared before
    // it goes. The pointer is null when the view never loaded or the table was destroyed first.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void Mall_chooseCardViewController::setStampsList(const QList<CheckoutCoupon>& stampsList) {
    m_stampsList = stampsList;
    // Before loadView there is no table yet, and the list is only stored.
    if (m_mTableView) m_mTableView->reloadData();
}

void Mall_chooseCardViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(view->rect());
    setView(view);
}

void Mall_chooseCardViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    // cellForRowAtIndexPath casts dequeued cells to this class without a check, so the factory
    // under this identifier must create nothing else.
    m_mTableView->registerCellFactory(Mall_chooseCardCell::kIdentifier,
                                      [] { return new Mall_chooseCardCell; });
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    // At another village (or account) the coupons were the old village's order's; the
    // confirmation beneath reads the new one's as it shows again.
    new ShownFor(this, ShownFor::Scope::Village, [this] {
        m_stampsList.clear();
        m_mTableView->reloadData();
    });

    auto* noUse = new QPushButton(kNoCouponTitle);
    noUse->setObjectName(QStringLiteral("noUseCardBtn"));
    noUse->setFixedSize(60, 24);
    noUse->setFlat(true);
    noUse->setFocusPolicy(Qt::NoFocus);
    noUse->setFont(Font::systemFontOfSize(10));
    noUse->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(noUse, &QPushButton::clicked, this, [this, noUse] { noUseCardAction(noUse); });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(noUse, this));
}

void Mall_chooseCardViewController::noUseCardAction(QAbstractButton*) {
    // 999 takes the same path as a row number, so it stays distinct only while the list holds at
    // most 999 coupons (rows 0 to 998).
    choose(kNoCoupon);
}

void Mall_chooseCardViewController::choose(int row) {
    // The callback may replace this page's opener state; the pop comes after it, as a person sees.
    if (m_backSelectedRow) m_backSelectedRow(row);
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int Mall_chooseCardViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_stampsList.size());
}

TableViewCell* Mall_chooseCardViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<Mall_chooseCardCell*>(
        tableView->dequeueReusableCellWithIdentifier(Mall_chooseCardCell::kIdentifier, indexPath));
    Tag::set(cell, indexPath.row);
    // value() yields a default-built coupon for a row past the end, where at() would assert.
    cell->setSousData(m_stampsList.value(indexPath.row));
    return cell;
}

std::optional<qreal> Mall_chooseCardViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return Mall_chooseCardCell::kRowHeight;
}

void Mall_chooseCardViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    // The row is deselected first, because choose may already take the page off the stack.
    tableView->deselectRowAtIndexPath(indexPath, true);
    choose(indexPath.row);
}
