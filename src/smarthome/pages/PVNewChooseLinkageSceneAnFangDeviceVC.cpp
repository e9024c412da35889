/*
 * Fills a grid with the security room's sensors and keeps one of them marked. Requests and answers
 * are separate: loadAnFangDevice sends the command, and the reply arrives later as a notification
 * in mqttAndLocal. From there the list is always rebuilt out of the local store, never straight
 * from the message, and the grid is reloaded. The mark is held as an id in m_markedId, and drawing
 * the marked cell turns that id into the device that saveDevice hands over.
 */
#include "PVNewChooseLinkageSceneAnFangDeviceVC.h"

#include "ChooseDeviceCell.h"
#include "SmartHomeForm.h"
#include "SmartHomePageSupport.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QEvent>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
const QString kSensorCell = QStringLiteral("chooseDeviceCell");
// Value of other3() on a sensor that already triggers a linkage scene; buildOfferedList leaves
// such sensors out, except for the edited scene's own.
const QString kLinked = QStringLiteral("1");
} // namespace

PVNewChooseLinkageSceneAnFangDeviceVC::PVNewChooseLinkageSceneAnFangDeviceVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewChooseLinkageSceneAnFangDeviceVC::~PVNewChooseLinkageSceneAnFangDeviceVC() {
    // The observers capture this, so they must not outlive the page. viewWillDisappear removes
    // them too; this covers a page destroyed without disappearing first.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewChooseLinkageSceneAnFangDeviceVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    SmartHomeForm::paintPageGrey(root);
    m_collectionView = SmartHomeForm::grid(root, QStringLiteral("chooseLinkageDeviceCollectionViewOutlet"));
    m_collectionView->registerCellFactory(kSensorCell, [] { return new ChooseDeviceCell; });
}

bool PVNewChooseLinkageSceneAnFangDeviceVC::eventFilter(QObject* watched, QEvent* event) {
    // The grid is checked because a resize can arrive before loadView has created it. With 15 off
    // the left and right, a page 375 wide leaves 345 for the cells; sizeForItemAtIndexPath counts
    // on the same 30.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_collectionView)
        m_collectionView->setGeometry(view()->rect().adjusted(15, 15, -15, 0));
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewChooseLinkageSceneAnFangDeviceVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("修改联动探头"));
    QPushButton* save = setRightBarButton(this, QStringLiteral("保存"), QColor(240, 131, 51));
    QObject::connect(save, &QPushButton::clicked, this, [this] { saveDevice(); });
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    m_markedId = QStringLiteral("0");
    m_linkageSceneGetDeviceArr.clear();
    m_collectionView->setBackgroundColor(Qt::transparent);
    // Gives the grid its first frame without waiting for a resize. The margins repeat those in
    // eventFilter and must match them.
    m_collectionView->setGeometry(view()->rect().adjusted(15, 15, -15, 0));
    // Pulling down sends the request again. The header is closed after a fixed delay, whether or
    // not an answer has come by then.
    m_collectionView->setRefreshHeader(new RefreshHeader([this] {
        loadAnFangDevice();
        Timer::after(kRefreshEndDelay, this, [this] { homeEndRefreshing(); });
    }));
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
}

// Observers are added before the request goes out, so an early answer is not missed. Both channels
// lead to the same handler, and each appearance is paired with the removal in viewWillDisappear,
// which keeps an answer from being handled twice after a return to the page.
void PVNewChooseLinkageSceneAnFangDeviceVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    loadAnFangDevice();
}

void PVNewChooseLinkageSceneAnFangDeviceVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewChooseLinkageSceneAnFangDeviceVC::homeEndRefreshing() {
    if (m_collectionView && m_collectionView->refreshHeader())
        m_collectionView->refreshHeader()->endRefreshing();
}

void PVNewChooseLinkageSceneAnFangDeviceVC::loadAnFangDevice() {
    showCommandWait();
    PVSHCommonMSg::share()->getRoomDveListWithRoomId(kSecurityRoom);
}

// MT is the message type and RS the result. A sensor list with result 200 or 201 replaces the
// stored rows, while 600 falls back on the stored rows whatever the type. Any other message leaves
// the list alone and only reaches showAnswerText.
void PVNewChooseLinkageSceneAnFangDeviceVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    if (type == QLatin1String("NoAPReply")) {
        buildOfferedList(true);
        m_collectionView->reloadData();
        // This branch returns before showAnswerText, so it has to take down the waiting display
        // itself.
        ProgressHUD::dismiss(this);
        return;
    }
    const QString rs = Values::text(message, "RS");
    if ((rs == QLatin1String("200") || rs == QLatin1String("201")) && type == QLatin1String("LCD")) {
        const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        // Save first: buildOfferedList reads the rows back from the store and would otherwise show
        // the old ones. The update flag follows once the rows it belongs to have been saved.
        store->saveRoomEquipmentData(Values::list(da, "DL"), kSecurityRoom);
        buildOfferedList(false);
        m_collectionView->reloadData();
        store->updateRoomDataUpdataFlag(kSecurityRoom, da.value(QStringLiteral("UF")));
    } else if (rs == QLatin1String("600")) {
        buildOfferedList(true);
        m_collectionView->reloadData();
    }
    showAnswerText(message);
}

// Ids are compared only when not empty, so a missing device cannot match a row without an id. Take
// unlinked rows A, B, C, with C chosen, no own trigger and defaultMark set: A is marked at index
// 0, then C at index 2, and C stays. If the chosen sensor is no longer stored, the mark stays on
// A.
void PVNewChooseLinkageSceneAnFangDeviceVC::buildOfferedList(bool defaultMark) {
    m_linkageSceneGetDeviceArr.clear();
    const QString chosenId = m_choosedAnFangDevice ? m_choosedAnFangDevice->dev_id() : QString();
    const QString ownId = m_linkageAnFangDevice ? m_linkageAnFangDevice->dev_id() : QString();
    const QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->getRoomEquipmentData(kSecurityRoom);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PVSHDevice::Ptr device = PVSHDevice::initWithDic(deviceDictionary(rows.at(i)));
        const QString id = device->dev_id();
        if (!chosenId.isEmpty() && chosenId == id) m_markedId = id;
        if (device->other3() != kLinked) {
            device->setDev_status(DeviceState::On);
            m_linkageSceneGetDeviceArr.append(device);
        } else if (!ownId.isEmpty() && id == ownId) {
            // The edited scene's own trigger is linked already, to this very scene.
            device->setDev_status(DeviceState::On);
            m_linkageSceneGetDeviceArr.append(device);
        }
        // From stored rows a scene without a trigger of its own starts on the first sensor; the
        // sensor chosen before, found later in the list, takes the mark back.
        if (defaultMark && i == 0 && !m_linkageAnFangDevice) m_markedId = id;
    }
}

// Without a block nothing happens and the page stays open. The list handed over has exactly one
// entry, which is null when no sensor was passed in or marked, so the receiver has to allow for
// that. The block runs before the page is popped.
void PVNewChooseLinkageSceneAnFangDeviceVC::saveDevice() {
    if (!m_block) return;
    m_block({m_choosedAnFangDevice});
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

int PVNewChooseLinkageSceneAnFangDeviceVC::numberOfItemsInSection(CollectionView* collectionView,
                                                                  int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    return int(m_linkageSceneGetDeviceArr.size());
}

CollectionViewCell*
PVNewChooseLinkageSceneAnFangDeviceVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                              const IndexPath& indexPath) {
    // The cast relies on loadView registering a factory for this identifier that makes
    // ChooseDeviceCell objects.
    auto* cell = static_cast<ChooseDeviceCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kSensorCell, indexPath));
    // value() gives a null pointer for an index past the end, so an outdated index yields an
    // unfilled cell instead of a failed access.
    const PVSHDevice::Ptr device = m_linkageSceneGetDeviceArr.value(indexPath.item());
    if (!device) return cell;
    const bool marked = device->dev_id() == m_markedId;
    // Apart from the setter, this is the only place that changes the chosen device. A new mark
    // therefore reaches saveDevice through a reload that builds its cell, and buildOfferedList
    // finds the same id again on the next rebuild.
    if (marked) m_choosedAnFangDevice = device;
    cell->setItem(device->iconImgName(), device->dev_name(), marked);
    return cell;
}

// Four cells share the width left by the page's side margins: on a screen 375 wide, 345 / 4 =
// 86.25 each.
std::optional<QSizeF> PVNewChooseLinkageSceneAnFangDeviceVC::sizeForItemAtIndexPath(
    CollectionView* collectionView, CollectionViewLayout* layout, const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(indexPath);
    // Single precision, as the width is computed for the grid.
    return QSizeF(qreal(float(Screen::width() - 30) / 4.0f), kItemHeight);
}

std::optional<QMarginsF>
PVNewChooseLinkageSceneAnFangDeviceVC::insetForSectionAtIndex(CollectionView* collectionView,
                                                              CollectionViewLayout* layout, int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(section);
    // Zero margins, because the grid's frame already keeps the 15 at the sides and the four cells
    // need its full width.
    return QMarginsF();
}

// Only the id changes here; the reload clears the old mark, draws the new one and updates the
// chosen device. Tapping the marked sensor again leaves it marked.
void PVNewChooseLinkageSceneAnFangDeviceVC::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                                     const IndexPath& indexPath) {
    const PVSHDevice::Ptr device = m_linkageSceneGetDeviceArr.value(indexPath.item());
    if (!device) return;
    m_markedId = device->dev_id();
    collectionView->reloadData();
}
