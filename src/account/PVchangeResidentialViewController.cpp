/*
 * Lets the user pick a village, from those near the device or by a name search, then saves it and
 * leaves in the way m_toVc asks for. Each appearance starts locating; a position sets off the
 * nearby request and a reverse geocode side by side. Nearby and search replies fill the same
 * m_villages and take their tickets from the same m_villageList, so only the newest request may
 * change the list. m_lastLoad tells reloadData which of the two to repeat. A tapped row ends in
 * chooseVillage, which stores the village before any navigation, callback or notification.
 */
#include "PVchangeResidentialViewController.h"

#include "AccountLook.h"
#include "AccountSupport.h"
#include "PVBindingHouseVC.h"
#include "VillagePickerReturnPage.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/services/Geocoder.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSRequestObj.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserInfoHelper.h"
#include "store/Village.h"
#include "ui/NibFontRule.h"
#include "ui/PVValidatieTool.h"
#include "ui/PageOnStack.h"
#include "ui/RequestIndicator.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using AccountSupport::kBadData;
using AccountSupport::kNoData;
using AccountSupport::kNoNetwork;

namespace {
const QString kSearchCell = QStringLiteral("SearchCell");
const QString kBusyLocating = QStringLiteral("定位中...");
const QString kLocatingFailed = QStringLiteral("定位失败");
constexpr int kSearchStripHeight = 44;
constexpr int kSearchButtonWidth = 60;
constexpr double kBarSlideSeconds = 0.25;
constexpr double kDistanceFilterMetres = 100;
const QColor kSearchStripColor(0xC9, 0xC9, 0xCE);

// Heights grow with the screen but never shrink. Up to the design width the height comes back
// unchanged; on a screen 1.2 times as wide, 60 becomes 72. The product is taken in floating point,
// so the division loses no fraction.
qreal scaledHeight(qreal height) {
    const int width = Screen::width();
    return width > NibFontRule::kDesignWidth ? height * width / NibFontRule::kDesignWidth : height;
}

QLabel* rowLabel(QWidget* parent, int tag, qreal fontSize, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // villages' names and addresses from the server
    Tag::set(label, tag);
    label->setFont(Font::systemFontOfSize(fontSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The prototype cell "SearchCell": the village's name (tag 1001) over its position (tag 1002),
// a thin line at the bottom.
TableViewCell* makeSearchCell() {
    // The parts get no geometry here, because the table's width is not known to the factory.
    // cellForRowAtIndexPath finds them again by tag and object name and places them.
    auto* cell = new TableViewCell(TableViewCell::Style::Default, kSearchCell);
    QWidget* content = cell->contentView();
    rowLabel(content, PVchangeResidentialViewController::kNameTag, 15, AccountLook::kNameColor);
    rowLabel(content, PVchangeResidentialViewController::kPositionTag, 12, AccountLook::kGreyText);
    auto* line = new QWidget(content);
    line->setObjectName(QStringLiteral("SearchCellLine"));
    Animation::setBackgroundColor(line, AccountLook::kLineColor);
    NibFontRule::apply(cell);
    return cell;
}
} // namespace

PVchangeResidentialViewController::PVchangeResidentialViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVchangeResidentialViewController::~PVchangeResidentialViewController() {
    // The table may still ask while the page's view goes.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void PVchangeResidentialViewController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, Qt::white);

    m_searchStrip = new QWidget(view);
    Animation::setBackgroundColor(m_searchStrip, kSearchStripColor);
    m_mSearchBar = new SearchBar(m_searchStrip);
    m_mSearchBar->setObjectName(QStringLiteral("mSearchBar"));
    m_mSearchBar->setPlaceholder(QStringLiteral("请输入小区名称"));
    m_searchBtn = new QPushButton(QStringLiteral("搜索"), m_searchStrip);
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setFlat(true);
    m_searchBtn->setFocusPolicy(Qt::NoFocus);
    m_searchBtn->setFont(Font::systemFontOfSize(15));
    m_searchBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(48,32,28); border: none; background: transparent; }"));

    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->registerCellFactory(kSearchCell, makeSearchCell);
    setView(view);
    // Has to come after setView: layoutContent takes its size from the loaded view and returns
    // early while there is none.
    layoutContent();
}

void PVchangeResidentialViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    connect(m_searchBtn, &QPushButton::clicked, this, [this] { searchAction(m_searchBtn); });
    // The strip, the bar, the button and the table are placed by hand, without a QLayout, so the
    // view's resize events are watched to place them again.
    view()->installEventFilter(this);

    NavigationController* nav = navigationController();
    // Two or more pages on the stack mean that this one does not stand alone at the root. The tab
    // bar is then slid out to the left by a screen's width, keeping its height and size: on a
    // screen 375 wide it ends at x = -375.
    if (nav && nav->viewControllers().size() >= 2) {
        LSRequestObj::defaultHelper()->setIsNoAnimation(false);
        LSTabBarViewController* tabs = PVAppDelegate::shared()->tabbarVC();
        if (QWidget* bar = tabs ? tabs->tabbarView() : nullptr) {
            Animation::animate(
                kBarSlideSeconds,
                {Animation::frame(bar, QRect(QPoint(-Screen::width(), bar->y()), bar->size()))});
        }
    }
}

void PVchangeResidentialViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_mTableView->setTableFooterView(new QWidget);
    setTitle(QStringLiteral("请选择小区"));
    startLocating();
    // The alert comes on top of the locating attempt, and again on each appearance for as long as
    // permission is denied.
    if (LocationManager::authorizationStatus() == LocationManager::AuthorizationStatus::Denied)
        showLocationRefusedAlert();
    m_mSearchBar->setDelegate(this);
    // Last, as setting the title lays the bar out again (which shows its items).
    updateBackButton();
}

void PVchangeResidentialViewController::viewDidAppear(bool animated) {
    PVBaseViewController::viewDidAppear(animated);
    updateBackButton();
}

// A resize is only noted here; the event still goes on to the base class's filter.
bool PVchangeResidentialViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

// Places everything from the page's current size, so it can run any number of times. A page of 375
// by 603 gives a search bar 315 wide beside the 60 of the button, and a table 559 high under the
// strip of 44. A page lower than the strip gives the table a height of 0, not a negative one.
void PVchangeResidentialViewController::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_searchStrip) return;
    const int width = page->width();
    m_searchStrip->setGeometry(0, 0, width, kSearchStripHeight);
    m_mSearchBar->setGeometry(0, 0, width - kSearchButtonWidth, kSearchStripHeight);
    m_searchBtn->setGeometry(width - kSearchButtonWidth, 0, kSearchButtonWidth, kSearchStripHeight);
    m_mTableView->setGeometry(0, kSearchStripHeight, width, qMax(0, page->height() - kSearchStripHeight));
}

// Without a selected village the page can be left only by choosing one.
void PVchangeResidentialViewController::updateBackButton() {
    // Only a left item whose view carries kBackButtonTag is touched; any other item placed there
    // keeps its visibility.
    BarButtonItem* item = navigationItem()->leftBarButtonItem();
    QWidget* back = item ? item->customView() : nullptr;
    if (!back || Tag::of(back) != kBackButtonTag) return;
    back->setVisible(!UserInfoHelper::share()->getSelectVillageInfo().isEmpty());
}

// Replaces the location manager instead of restarting it. The old one loses its delegate first, so
// nothing it reports late reaches the page, and deleteLater puts off its destruction until control
// is back in the event loop, in case one of its own calls is still running.
void PVchangeResidentialViewController::startLocating() {
    LocationManager::setDesiredAccuracy(LocationManager::AccuracyNearestTenMeters);
    LocationManager::setDistanceFilter(kDistanceFilterMetres);
    if (m_locService) {
        m_locService->setDelegate(nullptr);
        m_locService->stopUpdatingLocation();
        m_locService->deleteLater();
    }
    m_locService = new LocationManager(this);
    m_locService->setDelegate(this);
    m_locService->startUpdatingLocation();
}

void PVchangeResidentialViewController::showLocationRefusedAlert() {
    UIAlertTool::shared()->showAlertView(
        this, AccountSupport::kAlertTitle, QStringLiteral("定位功能不可用，请开启定位"),
        AccountSupport::kOkTitle, QStringLiteral("设置"),
        [] {
            UIApplication::shared()->openURL(QUrl(QString::fromLatin1(UIApplication::OpenSettingsURLString)));
        },
        {});
}

void PVchangeResidentialViewController::locationManagerDidUpdateLocation(LocationManager* manager,
                                                                         const Location& location) {
    // A report from a manager that startLocating has since replaced is dropped.
    if (manager != m_locService) return;
    didUpdateUserLocation(location);
}

void PVchangeResidentialViewController::locationManagerDidFailWithError(LocationManager* manager,
                                                                        LocationManager::Error) {
    if (manager != m_locService) return;
    StatusMessage::show(kLocatingFailed);
}

// One position starts two independent requests. The nearby request fills the list; the geocode's
// answer decides only about the failure message and the wait indicator.
void PVchangeResidentialViewController::didUpdateUserLocation(const Location& location) {
    if (m_locService) m_locService->stopUpdatingLocation(); // one position per appearance
    m_position = location;
    requestNearby(kBusyLocating);

    const QPointer<PVchangeResidentialViewController> self(this);
    // The geocoder is kept and used again, so a lookup still running is cancelled first. The
    // callback returns early on kCancelledError, which keeps a cancelled lookup from being
    // reported as a failure.
    if (m_geocoder) m_geocoder->cancelGeocode();
    if (!m_geocoder) m_geocoder = new Geocoder(this);
    m_geocoder->reverseGeocodeLocation(location,
                                       [self](const QList<Placemark>& placemarks, const QString& error) {
                                           if (!self || error == Geocoder::kCancelledError) return;
                                           // No placemark is reported as a failed location.
                                           // Otherwise the wait is ended here only if the nearby
                                           // request is over; while that still runs,
                                           // nearbyAnswered ends it.
                                           if (placemarks.isEmpty())
                                               StatusMessage::show(kLocatingFailed);
                                           else if (!self->m_nearbyRunning) // the villages still come
                                               ProgressHUD::dismissShowing(self->m_nearbyShowing);
                                       });
}

void PVchangeResidentialViewController::requestNearby(const QString& wait) {
    if (!m_position) return;
    // The request itself is quiet; the wait that the position began stays until its villages come.
    ProgressHUD::showClosable(wait);
    // Keeps hold of this one wait, so that the nearby and geocode answers can name it when they
    // dismiss, instead of ending whatever indicator is up by then.
    m_nearbyShowing = ProgressHUD::showing();
    m_nearbyRunning = true;
    m_lastLoad = Load::Nearby;
    const QPointer<PVchangeResidentialViewController> self(this);
    // The new ticket makes earlier ones stale, those of searches included, so a slow search reply
    // cannot overwrite the villages asked for here.
    const LatestRequest::Ticket ticket = m_villageList.next();
    // The coordinates are sent with six decimals and a point as the separator, whatever the
    // locale: 121.4737 becomes 121.473700.
    UserAPI::getVillageInformationWithLongitude(
        QString::asprintf("%f", m_position->longitude()), QString::asprintf("%f", m_position->latitude()),
        QStringLiteral("3"), [self, ticket](const QVariant& reply, const HttpError& error) {
            if (self && self->m_villageList.isNewest(ticket)) self->nearbyAnswered(reply, error);
        });
}

void PVchangeResidentialViewController::nearbyAnswered(const QVariant& reply, const HttpError& error) {
    // Cleared before the outcome is looked at, so that a geocode answer arriving later sees the
    // request as over, after a failure too.
    m_nearbyRunning = false;
    ProgressHUD::dismissShowing(m_nearbyShowing);
    // The envelope's code is read only when the request itself succeeded. This keeps a refusal by
    // the server (status 0, bad data) apart from a failed request (status 1, no network).
    const bool refused = !error.isError() && ReplyEnvelope::code(reply) != ReplyEnvelope::Success;
    if (error.isError() || refused) {
        // The list keeps what it had; a page with nothing to show tells why and offers another try.
        if (m_villages.isEmpty())
            showLoadFailure(error.isError() ? 1 : 0, error.isError() ? kNoNetwork : kBadData);
        return;
    }
    m_villages = Values::list(reply.toMap(), ReplyEnvelope::Result);
    // A height above zero is also the switch for the heading: viewForHeaderInSection returns none
    // at 0. It is therefore set before the reload, and a search sets it back to 0.
    m_mTableView->setSectionHeaderHeight(kNearbyHeaderHeight);
    m_mTableView->reloadData();
    if (m_villages.isEmpty())
        showLoadFailure(0, kNoData);
    else if (LoadFailView* fail = loadFaildView())
        fail->hide();
}

// The failure view starts under the search strip, so a name can still be searched for while it
// shows. On a screen 667 high it is 559 high.
void PVchangeResidentialViewController::showLoadFailure(int status, const QString& tips) {
    addloadfaildViewWithYPoint(kSearchStripHeight, view()->width(), Screen::height() - 108, status, tips);
}

void PVchangeResidentialViewController::searchAction(QAbstractButton*) {
    const QString text = m_mSearchBar->text();
    // A blank text ends here, so pressing the button with nothing typed leaves the list, the
    // ticket and m_lastLoad as they were.
    if (PVValidatieTool::isBlank(text)) {
        StatusMessage::show(QStringLiteral("输入不能为空"));
        return;
    }
    searchActionWithName(text);
}

void PVchangeResidentialViewController::searchActionWithName(const QString& name) {
    m_lastLoad = Load::Search;
    const QPointer<PVchangeResidentialViewController> self(this);
    const LatestRequest::Ticket ticket = m_villageList.next();
    RequestIndicator::show(
        UserAPI::searchPlotWithName(name, [self, ticket](const QVariant& reply, const HttpError& error) {
            // The ticket is checked before the indicator is dismissed: a reply overtaken by a
            // newer request must not end the wait of that request.
            if (!self || !self->m_villageList.isNewest(ticket)) return;
            ProgressHUD::dismiss(self);
            // Unlike a nearby load, a failed search shows the failure view even when the list has
            // rows, since those rows do not answer the search. m_villages itself stays unchanged.
            if (error.isError()) {
                self->showLoadFailure(1, kNoNetwork);
                return;
            }
            if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
                self->showLoadFailure(0, kBadData);
                return;
            }
            self->m_villages = Values::list(reply.toMap(), ReplyEnvelope::Result);
            self->m_mTableView->setSectionHeaderHeight(0);
            self->m_mTableView->reloadData();
            self->m_mSearchBar->resignFirstResponder();
            if (!self->m_villages.isEmpty()) {
                if (LoadFailView* fail = self->loadFaildView()) fail->hide();
            } else {
                self->showLoadFailure(0, kNoData);
            }
        }));
}

// Repeats the load that was started last. A nearby load is sent again with the position already
// held; without one, locating starts over and the request follows once a position arrives. A
// search is repeated with the text now in the bar, which may differ from the one that failed.
void PVchangeResidentialViewController::reloadData(QAbstractButton*) {
    if (m_lastLoad == Load::Nearby) {
        if (LoadFailView* fail = loadFaildView()) fail->hide();
        if (m_position)
            requestNearby(RequestIndicator::kBusyStatus);
        else
            startLocating();
        return;
    }
    searchActionWithName(m_mSearchBar->text());
}

// --- search bar ---

void PVchangeResidentialViewController::searchBarTextDidBeginEditing(SearchBar* searchBar) {
    searchBar->setShowsCancelButton(true, true);
}

void PVchangeResidentialViewController::searchBarTextDidEndEditing(SearchBar* searchBar) {
    searchBar->setShowsCancelButton(false, true);
}

void PVchangeResidentialViewController::searchBarSearchButtonClicked(SearchBar*) {
    searchBarDidEnd();
}

void PVchangeResidentialViewController::searchBarCancelButtonClicked(SearchBar*) {
    searchBarDidEnd();
}

// Shared by the bar's search and cancel buttons: both give up the keyboard focus first and then
// search for the text the bar still holds.
void PVchangeResidentialViewController::searchBarDidEnd() {
    m_mSearchBar->resignFirstResponder();
    AccountSupport::endEditing();
    searchActionWithName(m_mSearchBar->text());
}

// --- table ---

int PVchangeResidentialViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_villages.size());
}

TableViewCell* PVchangeResidentialViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                        const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kSearchCell, indexPath);
    const QVariantMap village = m_villages.value(indexPath.row).toMap();
    // Geometry is set on every call, because the factory leaves it out and a reused cell may have
    // been laid out for another table width.
    const int width = tableView->width();
    // The same scaled height as heightForRowAtIndexPath returns, cut to whole pixels, so that the
    // line placed at height - 1 lies on the row's bottom edge.
    const int height = int(scaledHeight(kRowHeight));
    if (auto* name = qobject_cast<QLabel*>(Tag::find(cell->contentView(), kNameTag))) {
        name->setGeometry(15, 8, width - 30, 20);
        name->setText(Values::textOrEmpty(village, "des"));
    }
    if (auto* position = qobject_cast<QLabel*>(Tag::find(cell->contentView(), kPositionTag))) {
        position->setGeometry(15, 30, width - 30, 16);
        position->setText(Values::textOrEmpty(village, "pos"));
    }
    if (auto* line = cell->contentView()->findChild<QWidget*>(QStringLiteral("SearchCellLine")))
        line->setGeometry(15, height - 1, width - 15, 1);
    return cell;
}

std::optional<qreal> PVchangeResidentialViewController::heightForRowAtIndexPath(TableView*,
                                                                                const IndexPath&) {
    return scaledHeight(kRowHeight);
}

QWidget* PVchangeResidentialViewController::viewForHeaderInSection(TableView* tableView, int) {
    // Search results have a header height of 0 and get no heading, since they need not be near the
    // user.
    if (tableView->sectionHeaderHeight() <= 0) return nullptr;
    auto* header = new QLabel(QStringLiteral("附近小区"));
    header->setObjectName(QStringLiteral("nearbyHeader"));
    header->setFont(Font::systemFontOfSize(13));
    header->setContentsMargins(15, 0, 15, 0);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    palette.setColor(QPalette::WindowText, AccountLook::kGreyText);
    header->setPalette(palette);
    return header;
}

void PVchangeResidentialViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    // Deselected first, because chooseVillage can run a callback or a navigation that takes the
    // page away.
    tableView->deselectRowAtIndexPath(indexPath, true);
    chooseVillage(indexPath);
}

// --- choosing ---

void PVchangeResidentialViewController::saveVillage(const IndexPath& indexPath) {
    AccountSupport::addRecentVillage(m_villages.value(indexPath.row).toMap());
}

// Reduces the server's record to the id, name and coordinates that Village takes; a field without
// a text goes in as an empty string. saveVillage, by contrast, hands on the whole record.
QVariantMap PVchangeResidentialViewController::selectedVillageOf(const QVariantMap& village) {
    return Village(Values::textOrEmpty(village, "id"), Values::textOrEmpty(village, "des"),
                   Values::textOrEmpty(village, "lat"), Values::textOrEmpty(village, "lng"))
        .stored();
}

void PVchangeResidentialViewController::chooseVillage(const IndexPath& indexPath) {
    // An index outside the current list is ignored before anything is saved, as at() must not be
    // called out of range.
    if (indexPath.row < 0 || indexPath.row >= m_villages.size()) return;
    const QVariantMap village = m_villages.at(indexPath.row).toMap();
    const QString name = Values::textOrEmpty(village, "des");
    const QString villageId = Values::textOrEmpty(village, "id");

    // Both saves come before the switch on m_toVc, so the next page, the callback and the
    // observers of ChangeCommunity find the new village already stored.
    saveVillage(indexPath);
    UserInfoHelper::share()->saveSelectVillageDic(selectedVillageOf(village));

    // The page may go while this runs (popped and released later): what follows uses copies.
    const QPointer<PVchangeResidentialViewController> self(this);
    if (m_toVc == kFirstVC) {
        // leaveFirstVC decides by itself whether to post ChangeCommunity. Falling through would
        // post it twice, or post it where that method leaves it out.
        leaveFirstVC(name, villageId);
        return;
    }
    if (m_toVc == kBindVC) {
        ViewController* next = Storyboard::instantiate(SharedScenes::kBindingHouse);
        if (auto* bind = qobject_cast<PVBindingHouseVC*>(next)) bind->setVillageId(villageId);
        if (next && navigationController()) navigationController()->pushViewController(next, true);
    } else if (m_toVc == kLivingServiceVC) {
        // The copy keeps the callback alive while it runs, even if it destroys the page and
        // m_block with it. After the call, members are reached only through the guarded pointer.
        const Block block = m_block;
        if (block) block(name, villageId);
        if (self && self->navigationController())
            self->navigationController()->popViewControllerAnimated(true);
    }
    // Reached in every mode but kFirstVC, even when the callback has destroyed the page, since
    // posting uses no member. An m_toVc that matches no mode saves and announces the village but
    // navigates nowhere.
    NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
}

// The stored door data is dealt with before the callback runs, so that work is done even if the
// callback destroys the page. In that case neither navigation nor notification follows.
void PVchangeResidentialViewController::leaveFirstVC(const QString& name, const QString& villageId) {
    PVDoorShortKeyAPI::share()->deleteManageCenterData(villageId);
    AccountSupport::resetLocalDoorMsg();
    const QPointer<PVchangeResidentialViewController> self(this);
    const Block block = m_block;
    if (block) block(name, villageId);
    if (!self) return;
    NavigationController* nav = navigationController();
    if (nav) {
        // The nearest page on the stack that is a VillagePickerReturnPage wins over the root. With
        // no such page the stack is popped to its root and the change announced; without a
        // navigation controller it is only announced.
        if (ViewController* page = PageOnStack::nearest<VillagePickerReturnPage>(nav, this)) {
            nav->popToViewController(page, true);
            return; // back to an order or life-service page: no "ChangeCommunity"
        }
        nav->popToRootViewControllerAnimated(true);
    }
    NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
}
