/*
 * Shows the bound houses as a table and carries out the switch to the one tapped. Appearing, and a
 * change of the current house while on screen, both lead to readHouses, which refills
 * m_bindingInfo and redraws. A tap goes through didSelectRowAtIndexPath to choose, which locks the
 * page, switches the house and starts two timers; the later one runs yanshi, which ends the wait
 * and leaves the page. Two states do the locking: s_chooserCanGoBack, shared by all choosers,
 * stops taps and the back button, and m_waiting marks the wait of this one page.
 */
#include "PVChooseRoomVC.h"

#include "PVNewSmartHomeFirstPageVC.h"
#include "SmartHomePageSupport.h"
#include "account/TaggedCell.h"
#include "gateway/HouseTitle.h"
#include "gateway/PVMainAddAPVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/PageOnStack.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QLabel>

using namespace SmartHomePageSupport;

namespace {
const QString kHouseTitleCell = QStringLiteral("titleCell");
const QString kHouseCell = QStringLiteral("contentCell");
constexpr int kCountTag = 2001;
constexpr int kCheckTag = 1000;
constexpr int kDesTag = 1001;
constexpr int kDetTag = 1002;
constexpr qreal kTitleRowHeight = 30;
constexpr qreal kContentRowHeight = 55;

bool s_chooserCanGoBack = true;

} // namespace

PVChooseRoomVC::PVChooseRoomVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

// A page destroyed during the wait still gives the stack its drag back again.
PVChooseRoomVC::~PVChooseRoomVC() {
    endWaiting();
}

PVChooseRoomVC* PVChooseRoomVC::openFrom(ViewController* page, const QString& isChooseRoomStr,
                                         const QString& isFisrtPage) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    auto* chooser = qobject_cast<PVChooseRoomVC*>(Storyboard::instantiate(SharedScenes::kChooseRoom));
    if (!chooser || !nav) {
        // Nothing owns the chooser before it is pushed, so without a stack to push it on it is
        // deleted here. Deleting nullptr does nothing.
        delete chooser;
        return nullptr;
    }
    // Both fields are set before the push, because the first appearance checks the current house
    // by the text given here.
    chooser->setIsChooseRoomStr(isChooseRoomStr);
    chooser->setIsFisrtPage(isFisrtPage);
    nav->pushViewController(chooser, true);
    return chooser;
}

bool PVChooseRoomVC::chooserCanGoBack() {
    return s_chooserCanGoBack;
}

void PVChooseRoomVC::loadView() {
    PVBaseViewController::loadView();
    m_tableView = new TableView(view());
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(view()->rect());
    m_tableView->registerCellFactory(kHouseTitleCell, [] {
        auto* cell = new TaggedCell(kHouseTitleCell);
        cell->addLabel(kCountTag, TaggedCell::stretched(15, TaggedCell::kCentred, 15, 20), 13,
                       QColor(120, 120, 120));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->finish();
        return cell;
    });
    m_tableView->registerCellFactory(kHouseCell, [] {
        auto* cell = new TaggedCell(kHouseCell);
        cell->addLabel(kDesTag, TaggedCell::stretched(15, 8, 50, 20), 15, QColor(40, 40, 40));
        cell->addLabel(kDetTag, TaggedCell::stretched(15, 30, 50, 18), 13, QColor(120, 120, 120));
        auto* check = new QLabel(QStringLiteral("✓"));
        check->setStyleSheet(QStringLiteral("color: rgb(255, 153, 0); font-size: 20px;"));
        cell->addView(check, kCheckTag, TaggedCell::atRight(15, TaggedCell::kCentred, 24, 24));
        cell->addBottomLine(QColor(230, 230, 230), 15);
        cell->finish();
        return cell;
    });
}

void PVChooseRoomVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    ProgressHUD::dismiss(this);
    s_chooserCanGoBack = true;
    m_bindingInfo = UserInfoHelper::share()->getBindInfo();
    setTitle(kTitle);
    m_tableView->setGeometry(view()->rect());
    // Pulling only shows the strip for 1.5 s; the list is not loaded again.
    QPointer<TableView> table(m_tableView);
    // The table is held through a QPointer, and both it and its header are tested when the delay
    // ends, as either may be gone by then.
    m_tableView->setRefreshHeader(new RefreshHeader([this, table] {
        Timer::after(kRefreshEndDelay, this, [table] {
            if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
        });
    }));
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

bool PVChooseRoomVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_tableView)
        m_tableView->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void PVChooseRoomVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    // Shown again once the move after a choice is over: choosing and leaving work again.
    if (!m_waiting) {
        s_chooserCanGoBack = true;
        m_tableView->setEnabled(true);
    }
    // The opener gave the current house as it was a moment ago; from then on it is read anew.
    readHouses(std::exchange(m_appeared, true));
    m_seenHouse = CurrentHouse::state();
    NotificationCenter::defaultCenter()->addObserver(
        this, NotificationNames::CurrentHouseChanged, [this](const Notification&) {
            // During the wait the check stays on the house just chosen, as choose() has set it.
            if (m_waiting) return;
            const CurrentHouse::State now = CurrentHouse::state();
            // The list is read again on each such notification, but the check is worked out anew
            // only when the house differs from the one last seen. The exchange also stores the new
            // state for the next comparison.
            readHouses(!now.sameHouse(std::exchange(m_seenHouse, now)));
        });
}

void PVChooseRoomVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    // Pairs with the observer added on appearing. A change made while the page is hidden is picked
    // up by the next appearance, which reads the houses again.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVChooseRoomVC::readHouses(bool currentAnew) {
    // The houses bound now, the current one checked: a house unbound meanwhile is not offered.
    m_bindingInfo = UserInfoHelper::share()->getBindInfo();
    // With no house bound the check text is left as it was.
    if (currentAnew && !m_bindingInfo.isEmpty()) m_isChooseRoomStr = HouseTitle::current().chooserText;
    m_tableView->reloadData();
}

int PVChooseRoomVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // Row 0 is the title, so house rows are shifted by one: three houses give four rows, and row 2
    // shows entry 1 of m_bindingInfo.
    return int(m_bindingInfo.size()) + 1;
}

TableViewCell* PVChooseRoomVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* cell = static_cast<TaggedCell*>(
            tableView->dequeueReusableCellWithIdentifier(kHouseTitleCell, indexPath));
        // The text holds a printf-style "%ld", which QString::arg() would not fill, so it is
        // replaced by hand.
        cell->tagged<QLabel>(kCountTag)->setText(
            QString(kCountText).replace(QLatin1String("%ld"), QString::number(m_bindingInfo.size())));
        return cell;
    }
    auto* cell =
        static_cast<TaggedCell*>(tableView->dequeueReusableCellWithIdentifier(kHouseCell, indexPath));
    const QVariantMap entry = m_bindingInfo.value(indexPath.row - 1).toMap();
    cell->tagged<QLabel>(kDesTag)->setText(Values::text(entry, "des"));
    cell->tagged<QLabel>(kDetTag)->setText(Values::text(entry, "det"));
    // The two texts are compared joined without a separator, so m_isChooseRoomStr has to be built
    // the same way, as choose() does. A "des" of "A" and a "det" of "1" match "A1".
    Tag::find(cell->contentView(), kCheckTag)
        ->setVisible(m_isChooseRoomStr == Values::text(entry, "des") + Values::text(entry, "det"));
    return cell;
}

std::optional<qreal> PVChooseRoomVC::heightForRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    const qreal height = indexPath.row == 0 ? kTitleRowHeight : kContentRowHeight;
    const qreal width = Screen::width();
    // Rows grow with screens wider than the design width and never shrink below their base height.
    // At 1.2 times that width a house row of 55 becomes 66.
    return width > kDesignWidth ? height * (width / kDesignWidth) : height;
}

void PVChooseRoomVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The title row is no choice, and the flag drops a second tap while a switch is under way.
    if (indexPath.row == 0 || !s_chooserCanGoBack) return;
    choose(m_bindingInfo.value(indexPath.row - 1).toMap());
}

void PVChooseRoomVC::choose(const QVariantMap& house) {
    // The page is locked before anything else happens, so nothing set off by the steps below can
    // start a second choice.
    s_chooserCanGoBack = false;
    m_tableView->setEnabled(false);
    startWaiting();
    PVAppDelegate* app = PVAppDelegate::shared();
    app->setServerOrWifi(PVAppDelegate::kLinkServer);
    // The wait of a command for the house before ends, and the command with it.
    PVSHCommonMSg::share()->stopReplyTimer(false);
    app->setChangRoomFlag(true);
    CurrentHouse::choose(house);
    // The check moves to the house chosen at once.
    m_isChooseRoomStr = Values::text(house, "des") + Values::text(house, "det");
    // Posted only after the link target and the current house are set, so whoever handles it finds
    // the new values.
    NotificationCenter::defaultCenter()->post(NotificationNames::MQTTReLogin);
    Timer::after(kTishiDelay, this, [this] { tishi(); });
    // Runs 2 seconds after the message of tishi(), which is the wait that message announces.
    Timer::after(kYanshiDelay, this, [this] { yanshi({}); });
    m_tableView->reloadData();
}

void PVChooseRoomVC::tishi() {
    StatusMessage::show(kWaitText);
}

void PVChooseRoomVC::startWaiting() {
    m_waiting = true;
    auto* nav = qobject_cast<MLNavigationController*>(navigationController());
    // A second call during a wait must not save the state again: it would read the false set below
    // and endWaiting() would then leave the drag back off for good.
    if (!nav || m_heldNav) return;
    m_heldNav = nav;
    m_navCouldDragBack = nav->canDragBack();
    nav->setCanDragBack(false);
}

void PVChooseRoomVC::endWaiting() {
    m_waiting = false;
    // Restores the value found before the wait rather than simply true, so a stack that had its
    // drag back off keeps it off. Clearing m_heldNav makes a further call harmless.
    if (m_heldNav) m_heldNav->setCanDragBack(m_navCouldDragBack);
    m_heldNav = nullptr;
}

void PVChooseRoomVC::yanshi(const QVariantMap& unused) {
    Q_UNUSED(unused);
    // Comes before the test of the stack, so the drag back is released even when the page is no
    // longer on one. The shared flag stays false here; the next appearance or a newly loaded
    // chooser sets it true.
    endWaiting();
    NavigationController* nav = navigationController();
    if (!nav) return;
    const bool nullAP = PVAppDelegate::shared()->serverOrWifi() == PVAppDelegate::kLinkNullAP;
    const bool hasGateway =
        UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist) == QLatin1String("1");
    // Read only now, so the result of the new link choice made during the wait counts. Home needs
    // both a link other than kLinkNullAP and a stored "1"; a stored "1" with kLinkNullAP still
    // leads to the add-gateway page.
    const bool toHome = !nullAP && hasGateway;
    const SceneName& target = toHome ? SharedScenes::kSmartHomeFirstPage : SmartHomeLinkScenes::kAddGateway;
    if (ViewController* found = toHome ? PageOnStack::lowest<PVNewSmartHomeFirstPageVC>(nav)
                                       : PageOnStack::lowest<PVMainAddAPVC>(nav)) {
        nav->popToViewController(found, true);
        return;
    }
    // A pushed page leaves this chooser below it on the stack, which is why viewWillAppear unlocks
    // the page again.
    if (ViewController* page = Storyboard::instantiate(target)) nav->pushViewController(page, true);
}

void PVChooseRoomVC::back(QAbstractButton* sender) {
    if (!s_chooserCanGoBack) return;
    PVBaseViewController::back(sender);
}
