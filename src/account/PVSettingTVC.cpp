/*
 * Shows the fixed rows of the settings table and carries out the one that is tapped. Titles, row
 * actions and the cache-size label are all tied together by the same section and row numbers, so
 * they must change together. A tap goes through didSelectRowAtIndexPath to runRow, which clears
 * the cache, pushes a page or starts the gateway scan, and whose answer decides whether the table
 * is reloaded. That reload also brings the cache size up to date, because willDisplayCell reads it
 * afresh. Leaving the page ends the scan and its time-out.
 */
#include "PVSettingTVC.h"

#include "AccountScenes.h"
#include "AccountSupport.h"
#include "ListPage.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/BasePageSupport.h"
#include "shell/SceneLink.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "ui/StatusMessage.h"

#include <QHash>
#include <QLabel>
#include <QTimer>
#include <array>

namespace {
const QString kCell = QStringLiteral("settingCell");
const QColor kSettingsBackground = QColor::fromRgbF(0.973f, 0.973f, 0.973f);
const QColor kSeparator = QColor::fromRgbF(0.925f, 0.925f, 0.925f);
const QColor kTitleColor(0x33, 0x33, 0x33);
constexpr qreal kSectionHeaderHeight = 15;

// The rows' titles, by section.
const std::array<QStringList, 5>& rowTitles() {
    // A title's place here is its index path: the third entry of the last list is {4, 2}, which
    // runRow looks up by those numbers. Inserting or moving a title means changing runRow, and the
    // {0, 0} checks if the cache row moves.
    static const std::array<QStringList, 5> titles{
        QStringList{QStringLiteral("清除缓存")},
        QStringList{QStringLiteral("家庭账户管理"), QStringLiteral("小区管理")},
        QStringList{QStringLiteral("修改密码"), QStringLiteral("修改绑定手机号")},
        QStringList{QStringLiteral("家庭网关设置"), QStringLiteral("关于栎邻居")},
        QStringList{QStringLiteral("意见反馈"), QStringLiteral("关于我们"), QStringLiteral("业主认证")},
    };
    return titles;
}

// Sets only what is the same for every row; whatever differs is set in cellForRowAtIndexPath,
// since a cell made here may be reused for another row.
TableViewCell* makeSettingCell() {
    auto* cell = new TableViewCell(TableViewCell::Style::Value1, kCell);
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    QPalette palette = cell->textLabel()->palette();
    palette.setColor(QPalette::WindowText, kTitleColor);
    cell->textLabel()->setPalette(palette);
    return cell;
}
} // namespace

PVSettingTVC::PVSettingTVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVSettingTVC::~PVSettingTVC() {
    stopWifiTimer();
    ListPage::detach(m_tableView);
}

// For example, 1572864 bytes give "1.50M"; anything under about 5 KB rounds to "0.00M".
QString PVSettingTVC::cacheSizeText(qint64 bytes) {
    const float megabytes = float(double(bytes) / 1024 / 1024);
    return QString::asprintf("%0.2fM", double(megabytes));
}

void PVSettingTVC::loadView() {
    m_tableView = ListPage::makeView(this, QStringLiteral("settingTableView"), kSettingsBackground);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_tableView->registerCellFactory(kCell, makeSettingCell);
}

void PVSettingTVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_tableView->setBackgroundColor(kSettingsBackground);
    setBackBarButton(QSize(11, 20));
    setTitle(QStringLiteral("设置"));
    // Together with the first section's header this leaves 5 + 15 = 20 points above the first row.
    auto* header = new QWidget;
    header->setGeometry(0, 0, Screen::width(), 5);
    Animation::setBackgroundColor(header, kSettingsBackground);
    m_tableView->setTableHeaderView(header);
    m_tableView->setSectionHeaderHeight(kSectionHeaderHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void PVSettingTVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    ProgressHUD::dismiss(this);
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    // Read at each appearance, because the login may have changed while another page was in front.
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
}

void PVSettingTVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated); // dismisses the busy indicator
    // Without this the time-out would still report a missing gateway after the page has been left.
    stopWifiTimer();
    stopScan();
}

bool PVSettingTVC::isGoToLoginVC() {
    // Refreshes the flag behind isLogin() at the moment of the tap; the answer itself comes from
    // the base class.
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    return PVBaseViewController::isGoToLoginVC();
}

qint64 PVSettingTVC::getCacheSize() const {
    return RemoteImageLoader::shared()->getSize();
}

void PVSettingTVC::clearCache() {
    RemoteImageLoader::shared()->clearDisk();
}

int PVSettingTVC::numberOfSections(TableView*) {
    return int(rowTitles().size());
}

int PVSettingTVC::numberOfRowsInSection(TableView*, int section) {
    // A section outside the titles has no rows, so that at() is not reached with a bad index.
    return section >= 0 && section < int(rowTitles().size()) ? int(rowTitles().at(section).size()) : 0;
}

TableViewCell* PVSettingTVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCell, indexPath);
    cell->textLabel()->setText(rowTitles().at(indexPath.section).value(indexPath.row));
    const bool cacheRow = indexPath == IndexPath{0, 0};
    QLabel* detail = cell->detailTextLabel();
    // Tag, object name and text are set or reset for every row: a reused cell that last showed the
    // cache size would otherwise carry it into another row.
    Tag::set(detail, cacheRow ? kCacheSizeTag : 0);
    detail->setObjectName(cacheRow ? QStringLiteral("cacheSizeLabel") : QString());
    if (!cacheRow) detail->clear();
    return cell;
}

std::optional<qreal> PVSettingTVC::heightForHeaderInSection(TableView*, int) {
    return kSectionHeaderHeight;
}

void PVSettingTVC::willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
    tableView->setSeparatorColor(kSeparator);
    if (indexPath != IndexPath{0, 0}) return;
    // The label is found by the tag that cellForRowAtIndexPath gave it, so that method must have
    // prepared the cell first.
    if (auto* label = qobject_cast<QLabel*>(Tag::find(cell, kCacheSizeTag)))
        label->setText(cacheSizeText(getCacheSize()));
}

void PVSettingTVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!runRow(indexPath)) return; // the login pages are up
    tableView->reloadData();
}

// The order matters: the about and cache rows return before the login gate, and an index path with
// no action returns before it too, so such a tap never brings up the login pages.
bool PVSettingTVC::runRow(const IndexPath& indexPath) {
    const int section = indexPath.section;
    const int row = indexPath.row;
    const bool aboutRow = (section == 3 || section == 4) && row == 1;
    if (aboutRow) {
        // The nib of the about page and its scene make the same page.
        pushScene(SharedScenes::kAbout);
        return true;
    }
    if (section == 0 && row == 0) {
        clearCacheRow();
        return true;
    }
    // The gateway row {3, 0} is not listed because it starts a scan instead of pushing a scene; it
    // is tested separately below but passes the same gate.
    static const QHash<IndexPath, SceneName> gatedScenes{
        {{1, 0}, AccountScenes::kAccountManage}, {{1, 1}, AccountScenes::kVillageManager},
        {{2, 0}, AccountScenes::kResetPassword}, {{2, 1}, AccountScenes::kChangePhoneNumber},
        {{4, 0}, SharedScenes::kFeedbackList},   {{4, 2}, AccountScenes::kSendBindingList},
    };
    const auto scene = gatedScenes.constFind(indexPath);
    const bool gatewayRow = section == 3 && row == 0;
    if (scene == gatedScenes.constEnd() && !gatewayRow) return true; // no row of its own: a reload
    if (isGoToLoginVC()) return false;
    if (gatewayRow)
        scanForGateway();
    else
        pushScene(scene.value());
    return true;
}

void PVSettingTVC::pushScene(const SceneName& scene) {
    ViewController* page = SceneLink::instantiate(scene);
    // No page was made, so there is nothing to push or delete.
    if (!page) return;
    if (NavigationController* nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

// Clears the stored alarm data as well as the images. The new size appears through the reload that
// follows when runRow answers true.
void PVSettingTVC::clearCacheRow() {
    clearCache();
    PVDoorShortKeyAPI::share()->deleteAllAlarmData();
    StatusMessage::show(kCleared);
}
