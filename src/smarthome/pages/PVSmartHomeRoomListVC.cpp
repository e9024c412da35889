/*
 * Keeps a list of rooms and a parallel list of marks and draws both as a grid with an edit bar.
 * viewWillAppear asks the gateway; the answer comes back as a notification through mqttAndLocal,
 * and didConnectApWithDic rebuilds the rooms from the store. The marks decide what a tap does,
 * which rooms a delete sends and which room the editor receives, so resetMarks has to follow a
 * change of the rooms. The edit mode and the marked count live outside the page, and editRoomBtnL
 * chooses the direction of the switch from the edit button's title.
 */
#include "PVSmartHomeRoomListVC.h"

#include "GatewayAct.h"
#include "GatewayStateRead.h"
#include "PVNewSmartHomeAddRoomVC.h"
#include "RoomListCell.h"
#include "SmartHomePageSupport.h"
#include "SmartHomePagesScenes.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/views/Screen.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
// Values of the app-wide mode. The marks below reuse "0" and "1" with other meanings, so the two
// sets must not be mixed: "0" is editing as a mode but unmarked as a mark.
const QString kNormal = QStringLiteral("1");
const QString kEditing = QStringLiteral("0");
// With this mark a tap opens the room; the other two are the states a tap flips between in the
// edit mode.
const QString kMarkNormal = QStringLiteral("2");
const QString kMarkOff = QStringLiteral("0");
const QString kMarkOn = QStringLiteral("1");
const QString kEditTitle = QStringLiteral("编辑");
const QString kDoneTitle = QStringLiteral("完成");
constexpr int kCountHeight = 40;
constexpr double kEditBarHideOnAppear = 0.3;
constexpr double kEditBarMove = 0.5;

// The enabled and disabled looks (background, title) of the edit bar's buttons.
struct ButtonLook {
    QColor enabled;
    QColor disabled;
};
const ButtonLook kRenameLook{{240, 131, 51}, {194, 194, 194}};
const ButtonLook kDeleteLook{{245, 98, 44}, {204, 204, 204}};
const QColor kDisabledTitle(153, 153, 153);

// Chooses by the column in a row of four: items 0, 4, 8 are at the left edge, 3, 7, 11 at the
// right edge, the others between them. From item 20 on every column gets the middle identifier.
// sizeForItemAtIndexPath uses the same test, so change both together.
QString cellIdentifier(int item) {
    if (item < 20 && item % 4 == 0) return QStringLiteral("roomCell00");
    if (item < 20 && item % 4 == 3) return QStringLiteral("roomCell02");
    return QStringLiteral("roomCell01");
}
} // namespace

PVSmartHomeRoomListVC::PVSmartHomeRoomListVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

// Covers a page destroyed without viewWillDisappear: the observers capture this and must not
// outlive it.
PVSmartHomeRoomListVC::~PVSmartHomeRoomListVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// Has to run before either segue is performed, since performSegueWithIdentifier is given only the
// identifier and not the scene.
void PVSmartHomeRoomListVC::registerSegues() {
    StoryboardSegue::registerSegue(kToDeviceList, SmartHomePagesScenes::kRoomDevices);
    StoryboardSegue::registerSegue(kToAddRoom, SmartHomePagesScenes::kAddRoom);
}

void PVSmartHomeRoomListVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    root->setStyleSheet(QStringLiteral("background-color: rgb(244, 244, 244);"));
    m_roomNumLblOutlet = new QLabel(root);
    m_roomNumLblOutlet->setObjectName(QStringLiteral("roomNumLblOutlet"));
    m_roomNumLblOutlet->setContentsMargins(15, 0, 15, 0);
    auto* layout = new CollectionViewFlowLayout;
    // No spacing, because the four cell widths of a row already add up to the screen's width.
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    m_roomListCollectionViewOutlet = new CollectionView(layout, root);
    m_roomListCollectionViewOutlet->setObjectName(QStringLiteral("roomListCollectionViewOutlet"));
    // Every identifier that cellIdentifier can return is registered here, and each makes a
    // RoomListCell; the static_cast in cellForItemAtIndexPath depends on that.
    for (const char* identifier : {"roomCell00", "roomCell01", "roomCell02"})
        m_roomListCollectionViewOutlet->registerCellFactory(QLatin1String(identifier),
                                                            [] { return new RoomListCell; });
    m_editBtnViewOutlet = new QWidget(root);
    m_editBtnViewOutlet->setObjectName(QStringLiteral("editBtnViewOutlet"));
    m_editBtnOutlet = new QPushButton(QStringLiteral("重命名"), m_editBtnViewOutlet);
    m_editBtnOutlet->setObjectName(QStringLiteral("editBtnOutlet"));
    m_deletBtnOutlet = new QPushButton(QStringLiteral("删除"), m_editBtnViewOutlet);
    m_deletBtnOutlet->setObjectName(QStringLiteral("deletBtnOutlet"));
    QObject::connect(m_editBtnOutlet, &QPushButton::clicked, this,
                     [this] { editBtnListern(m_editBtnOutlet); });
    QObject::connect(m_deletBtnOutlet, &QPushButton::clicked, this,
                     [this] { deleteBtnListern(m_deletBtnOutlet); });
    setButtonLook(m_editBtnOutlet, true);
    setButtonLook(m_deletBtnOutlet, true);
}

void PVSmartHomeRoomListVC::layoutContent() {
    // A resize can reach the event filter before loadView has built the parts.
    if (!m_roomListCollectionViewOutlet) return;
    const int width = view()->width();
    m_roomNumLblOutlet->setGeometry(0, 0, width, kCountHeight);
    // The height is the one numberOfItemsInSection last worked out, not a share of the view's
    // height.
    m_roomListCollectionViewOutlet->setGeometry(0, kCountHeight, width, m_roomCollectionViewHeight);
    m_editBtnViewOutlet->setGeometry(0, view()->height() - kEditBarHeight - m_editViewLocation, width,
                                     kEditBarHeight);
    m_editBtnOutlet->setGeometry(0, 0, width / 2, kEditBarHeight);
    // The second button takes what the halving leaves, so an odd width has no gap: 375 splits into
    // 187 and 188.
    m_deletBtnOutlet->setGeometry(width / 2, 0, width - width / 2, kEditBarHeight);
}

bool PVSmartHomeRoomListVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVSmartHomeRoomListVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("房间列表"));
    m_roomListCollectionViewOutlet->setBackgroundColor(Qt::white);
    m_roomListCollectionViewOutlet->setScrollEnabled(false);
    m_roomListCollectionViewOutlet->setDataSource(this);
    m_roomListCollectionViewOutlet->setDelegate(this);
    // The gate gets its way of reading the rooms again here; readRooms must call settled to report
    // how that ended.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) { readRooms(std::move(settled)); });
    showRoomCount();
    layoutContent();
}

void PVSmartHomeRoomListVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    // The mode is shared by the app and may still hold an earlier value, so each appearance starts
    // outside the edit mode, in step with the new button's title.
    roomListEditMode() = kNormal;
    m_editRoomButton = setRightBarButton(this, kEditTitle);
    QPointer<QPushButton> button = m_editRoomButton;
    QObject::connect(button, &QPushButton::clicked, this, [this, button] { editRoomBtnL(button); });
    moveEditBar(-kEditBarHeight, kEditBarHideOnAppear);
    resetMarks(kMarkNormal);
    // The observers are registered before refreshData asks, so an answer posted at once is not
    // missed. viewWillDisappear removes them, which keeps them from piling up over several
    // appearances.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    refreshData();
}

void PVSmartHomeRoomListVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVSmartHomeRoomListVC::refreshData() {
    // The wait indicator stays until an answer is handled in didConnectApWithDic or a "NoAPReply"
    // arrives in mqttAndLocal.
    showCommandWait();
    PVSHCommonMSg::share()->getSmartHomeFirstPageData(QString(), QString());
}

// --- answers ---------------------------------------------------------------------------------------

void PVSmartHomeRoomListVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    if (type == QLatin1String("CNT")) {
        // Queued, so the rooms are rebuilt after the notification has been delivered. The message
        // is captured by value because the notification may be gone by then, and Qt drops the call
        // if the page is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, message] { didConnectApWithDic(message); }, Qt::QueuedConnection);
    } else if (type == QLatin1String("DLC")) {
        // After a delete the button still reads kDoneTitle, so this call leaves the edit mode; the
        // refresh then fetches the remaining rooms.
        editRoomBtnL(m_editRoomButton);
        refreshData();
    } else if (type == QLatin1String("NoAPReply")) {
        ProgressHUD::dismiss(this);
        showRoomCount();
    }
}

void PVSmartHomeRoomListVC::didConnectApWithDic(const QVariantMap& dic) {
    if (Values::text(dic, "TT").isEmpty())
        ProgressHUD::dismiss(this);
    else
        StatusMessage::show(Values::text(dic, "TT"));
    m_roomArrMsg.clear();
    const QString rs = Values::text(dic, "RS");
    const QVariantMap da = dic.value(QStringLiteral("DA")).toMap();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    // With "200" or "201" the answer is stored first and the rooms are read back below. "600"
    // skips the storing and shows what the store already holds. Any other code leaves the list
    // empty.
    if (rs == QLatin1String("200") || rs == QLatin1String("201")) {
        store->SaveOrUpdateSmartHomeRoomData(Values::list(da, "CR"), da.value(QStringLiteral("UF")));
    } else if (rs != QLatin1String("600")) {
        // No rooms to show: the grid keeps only the add cell, the count says so.
        showRoomCount();
        resetMarks(kMarkNormal);
        return;
    }
    m_roomArrMsg = roomsFromStore();
    showRoomCount();
    resetMarks(kMarkNormal);
}

void PVSmartHomeRoomListVC::showRoomCount() {
    if (m_roomNumLblOutlet)
        m_roomNumLblOutlet->setText(
            QString(kRoomCount).replace(QLatin1String("%d"), QString::number(m_roomArrMsg.size())));
}

// Gives every cell the same mark and redraws the grid. The loop runs to size() inclusive, so three
// rooms get four marks, the last for the add cell. The layout comes after the reload because the
// grid's height is worked out in numberOfItemsInSection.
void PVSmartHomeRoomListVC::resetMarks(const QString& mark) {
    m_deleteRoomArr.clear();
    for (qsizetype i = 0; i <= m_roomArrMsg.size(); ++i)
        m_deleteRoomArr << mark;
    if (m_roomListCollectionViewOutlet) m_roomListCollectionViewOutlet->reloadData();
    layoutContent();
}

// --- edit mode -------------------------------------------------------------------------------------

void PVSmartHomeRoomListVC::moveEditBar(int location, double duration) {
    // Stored before the animation, so a layoutContent during or after it aims at the same place.
    // In a view 600 high, location 0 puts the bar at 560 and -40 puts it at 600, just below the
    // edge.
    m_editViewLocation = location;
    if (!m_editBtnViewOutlet) return;
    const QRect target(0, view()->height() - kEditBarHeight - location, view()->width(), kEditBarHeight);
    Animation::animate(duration, {Animation::frame(m_editBtnViewOutlet, target)});
}

// Tells the buttons apart by pointer, so m_editBtnOutlet must be set before the first call; any
// other button gets the delete look. The colours go into the style sheet as hex names, for example
// #f5622c for an enabled delete button.
void PVSmartHomeRoomListVC::setButtonLook(QPushButton* button, bool enabled) {
    const ButtonLook& look = button == m_editBtnOutlet ? kRenameLook : kDeleteLook;
    button->setEnabled(enabled);
    button->setStyleSheet(QStringLiteral("border: none; background-color: %1; color: %2;")
                              .arg((enabled ? look.enabled : look.disabled).name(),
                                   (enabled ? QColor(Qt::white) : kDisabledTitle).name()));
}

void PVSmartHomeRoomListVC::editRoomBtnL(QPushButton* sender) {
    // Both directions start from no marks, so the count is cleared along with them.
    roomListMarkedCount() = 0;
    const QString title = sender ? sender->text() : QString();
    // Compares the label's text, not the list, so this literal must stay equal to what
    // showRoomCount makes of kRoomCount for zero rooms.
    if (m_roomNumLblOutlet->text() == QStringLiteral("共有0间房") && title == kEditTitle) {
        StatusMessage::show(kNoRooms);
        return;
    }
    if (title == kEditTitle) {
        roomListEditMode() = kEditing;
        sender->setText(kDoneTitle);
        moveEditBar(0, kEditBarMove);
        // Nothing is marked yet; didSelectItemAtIndexPath enables the buttons as marks appear.
        setButtonLook(m_editBtnOutlet, false);
        setButtonLook(m_deletBtnOutlet, false);
        resetMarks(kMarkOff);
    } else {
        // Reached with any title other than kEditTitle, and also without a button, whose title
        // counts as empty.
        roomListEditMode() = kNormal;
        if (sender) sender->setText(kEditTitle);
        moveEditBar(-kEditBarHeight, kEditBarMove);
        resetMarks(kMarkNormal);
        setButtonLook(m_editBtnOutlet, true);
        setButtonLook(m_deletBtnOutlet, true);
    }
}

void PVSmartHomeRoomListVC::editBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // The editor takes a single room, which prepareForSegue finds by its mark.
    if (roomListMarkedCount() == 1)
        StoryboardSegue::performSegueWithIdentifier(this, kToAddRoom, this);
    else
        StatusMessage::show(kChooseOneToEdit);
}

void PVSmartHomeRoomListVC::deleteBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    if (roomListMarkedCount() == 0) {
        StatusMessage::show(kChooseToDelete);
        return;
    }
    // The page may be gone by the time the question is answered, so the callback holds a guarded
    // pointer.
    QPointer<PVSmartHomeRoomListVC> self(this);
    UIAlertTool::shared()->showAlertView(this, QString(), kDeleteQuestion, QStringLiteral("取消"),
                                         QStringLiteral("确认"),
                                         [self] {
                                             if (self) self->deleteMarkedRooms();
                                         },
                                         {});
}

// Collects the ids at the moment of confirmation by walking rooms and marks with the same index:
// marks "1", "0", "1" send the first and third ids. The loop stops at the rooms, so the add cell's
// mark is never read. The ids are copied into the act and no longer depend on the page's lists.
void PVSmartHomeRoomListVC::deleteMarkedRooms() {
    QStringList ids;
    for (qsizetype i = 0; i < m_roomArrMsg.size(); ++i)
        if (m_deleteRoomArr.value(i) == kMarkOn) ids << m_roomArrMsg.at(i)->class_id();
    GatewayAct::start(m_gate, {QStringLiteral("DLC")},
                      [ids] { PVSHCommonMSg::share()->deleteRoomWithId(ids); });
}

void PVSmartHomeRoomListVC::readRooms(std::function<void(bool)> settled) {
    const QPointer<PVSmartHomeRoomListVC> self(this);
    GatewayStateRead::rooms(this, [self, settled = std::move(settled)](bool read) {
        if (self && read) {
            // The marks were of the rooms before: the grid shows the rooms the gateway holds, out
            // of the edit mode, as after an answered delete.
            if (roomListEditMode() == kEditing) self->editRoomBtnL(self->m_editRoomButton);
            // Leaving the edit mode reset the marks for the old list; the new one may differ in
            // length, so resetMarks runs again after the swap.
            self->m_roomArrMsg = roomsFromStore();
            self->showRoomCount();
            self->resetMarks(kMarkNormal);
        }
        // Called in every case, even when the read failed or the page is gone, so that whoever
        // waits for the result is told.
        settled(read);
    });
}

// --- grid -------------------------------------------------------------------------------------------

int PVSmartHomeRoomListVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    const int rooms = int(m_roomArrMsg.size());
    // The add cell exists only outside the edit mode, which is why a tap there cannot land on it.
    const int cells = rooms + (roomListEditMode() == kNormal ? 1 : 0);
    // Sets the grid's height as a side effect, for layoutContent. Outside the edit mode the add
    // cell is included: 3 rooms make 4 cells and 3 / 4 + 1 = 1 row, 4 rooms make 5 cells and 2
    // rows.
    m_roomCollectionViewHeight = cells <= 3 ? kCellHeight : kCellHeight * (rooms / 4 + 1);
    return cells;
}

CollectionViewCell* PVSmartHomeRoomListVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                  const IndexPath& indexPath) {
    const int item = indexPath.item();
    auto* cell = static_cast<RoomListCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(cellIdentifier(item), indexPath));
    // The index just past the last room is the add cell.
    if (item >= m_roomArrMsg.size()) {
        cell->setRoom(QStringLiteral("SH_firstPageAddRoomBG"), QStringLiteral("添加"));
        cell->setMark(kMarkNormal);
        return cell;
    }
    const PVSHRoom::Ptr room = m_roomArrMsg.at(item);
    cell->setRoom(SmartHomePageSupport::roomIconName(room->icon_id()), room->class_name());
    // The default covers rooms that have no mark yet.
    cell->setMark(m_deleteRoomArr.value(item, kMarkNormal));
    return cell;
}

std::optional<QSizeF> PVSmartHomeRoomListVC::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                                    CollectionViewLayout* layout,
                                                                    const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    const int item = indexPath.item();
    // The outer columns are 15 wider each. On a screen 375 wide the inner cells get 345 / 4 =
    // 86.25 and the outer ones 101.25, so a row of two and two fills exactly 375.
    const bool outer = item < 20 && (item % 4 == 0 || item % 4 == 3);
    return QSizeF((Screen::width() - 30) / 4.0 + (outer ? 15 : 0), kCellHeight);
}

std::optional<QMarginsF> PVSmartHomeRoomListVC::insetForSectionAtIndex(CollectionView* collectionView,
                                                                       CollectionViewLayout* layout,
                                                                       int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(section);
    // Any side inset would take width from a row that already fills the screen.
    return QMarginsF();
}

void PVSmartHomeRoomListVC::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                     const IndexPath& indexPath) {
    collectionView->deselectItemAtIndexPath(indexPath, false);
    const int item = indexPath.item();
    if (item >= m_roomArrMsg.size()) {
        StoryboardSegue::performSegueWithIdentifier(this, kToAddRoom, this);
        return;
    }
    // The mark, not the mode, decides between opening the room and marking it.
    if (m_deleteRoomArr.value(item) == kMarkNormal) {
        const PVSHRoom::Ptr room = m_roomArrMsg.at(item);
        // Must be filled before the segue is performed, as prepareForSegue hands it to the device
        // list.
        sharedSelectRoomMsg() = QVariantMap{{QStringLiteral("class_id"), room->class_id()},
                                            {QStringLiteral("class_name"), room->class_name()},
                                            {QStringLiteral("class_type"), room->class_type()}};
        StoryboardSegue::performSegueWithIdentifier(this, kToDeviceList, this);
        return;
    }
    m_deleteRoomArr[item] = m_deleteRoomArr.at(item) == kMarkOn ? kMarkOff : kMarkOn;
    int marked = 0;
    // Counting stops at two, because the buttons only need to know none, one or more: five marked
    // rooms give a count of 2. The shared count is therefore not the number of marked rooms.
    for (const QString& mark : std::as_const(m_deleteRoomArr)) {
        if (mark == kMarkOn) ++marked;
        if (marked > 1) break;
    }
    roomListMarkedCount() = marked;
    setButtonLook(m_editBtnOutlet, marked == 1);
    setButtonLook(m_deletBtnOutlet, marked >= 1);
    collectionView->reloadData();
}

void PVSmartHomeRoomListVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    ViewController* destination = segue.destinationViewController();
    if (segue.identifier() == kToDeviceList) {
        // A destination without this interface is opened without inputs.
        if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(destination)) {
            inputs->setRoomArr(sharedRoomArr());
            inputs->setSelectRoomMsg(sharedSelectRoomMsg());
        }
    } else if (segue.identifier() == kToAddRoom) {
        auto* editor = qobject_cast<PVNewSmartHomeAddRoomVC*>(destination);
        if (!editor) return;
        // Passes the first marked room for renaming. From the add cell the marks are all
        // kMarkNormal, so nothing is passed and the editor opens without a room.
        for (qsizetype i = 0; i < m_roomArrMsg.size(); ++i) {
            if (m_deleteRoomArr.value(i) == kMarkOn) {
                editor->setRoomMsg(m_roomArrMsg.at(i));
                break;
            }
        }
    }
}
