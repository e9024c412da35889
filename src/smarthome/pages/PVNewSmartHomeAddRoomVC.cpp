/*
 * Lets the person name a room, pick its icon and send it to the gateway, as a new room or as a
 * change to the one given by setRoomMsg. viewDidLoad fills the form and makes this class the
 * grid's data source and delegate. A tap on save passes the name rule and the gate before the
 * codec sends it, and mqttAndLocal takes the answer while the page is on screen. A save that ends
 * unanswered goes through saveUnanswered to the gate, and the rooms read by readRooms then decide
 * whether the page goes back.
 */
#include "PVNewSmartHomeAddRoomVC.h"

#include "GatewayStateRead.h"
#include "RoomIconCell.h"
#include "SmartHomeNameRule.h"
#include "SmartHomePageSupport.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
const QString kRoomIconCell = QStringLiteral("chooseImgCell");
constexpr int kRoomMargin = 15;
constexpr int kFieldHeight = 44;
constexpr int kRoomButtonHeight = 40;
constexpr int kRoomIconCellHeight = 52;
} // namespace

PVNewSmartHomeAddRoomVC::PVNewSmartHomeAddRoomVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSmartHomeAddRoomVC::~PVNewSmartHomeAddRoomVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSmartHomeAddRoomVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    root->setStyleSheet(QStringLiteral("background-color: rgb(244, 244, 244);"));
    m_roomNameOutlet = new QLineEdit(root);
    m_roomNameOutlet->setObjectName(QStringLiteral("roomNameOutlet"));
    m_roomNameOutlet->setPlaceholderText(QStringLiteral("请输入房间名称"));
    m_roomNameOutlet->setStyleSheet(
        QStringLiteral("background-color: white; border: none; padding: 0 10px;"));
    auto* layout = new CollectionViewFlowLayout;
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    m_imgCollectionOutlet = new CollectionView(layout, root);
    m_imgCollectionOutlet->setObjectName(QStringLiteral("imgCollectionOutlet"));
    // cellForItemAtIndexPath casts whatever is dequeued under this identifier to RoomIconCell, so
    // the factory has to make that type.
    m_imgCollectionOutlet->registerCellFactory(kRoomIconCell, [] { return new RoomIconCell; });
    m_addRoomBtnOutlet = new QPushButton(root);
    m_addRoomBtnOutlet->setObjectName(QStringLiteral("addRoomBtnOutlet"));
    m_addRoomBtnOutlet->setStyleSheet(QStringLiteral(
        "color: white; background-color: rgb(240, 131, 51); border: none; border-radius: 4px;"));
    QObject::connect(m_addRoomBtnOutlet, &QPushButton::clicked, this,
                     [this] { addRoomBtnListen(m_addRoomBtnOutlet); });
}

void PVNewSmartHomeAddRoomVC::layoutContent() {
    // Does nothing until the grid has been made. With a width of 375 the grid starts at 15 + 44 +
    // 15 = 74 and is 345 wide; its height of 300 puts the button at 389.
    if (!m_imgCollectionOutlet) return;
    const int width = view()->width();
    m_roomNameOutlet->setGeometry(0, kRoomMargin, width, kFieldHeight);
    const int gridTop = kRoomMargin + kFieldHeight + kRoomMargin;
    m_imgCollectionOutlet->setGeometry(kRoomMargin, gridTop, width - 2 * kRoomMargin, m_chooseImgHeight);
    m_addRoomBtnOutlet->setGeometry(kRoomMargin, gridTop + m_chooseImgHeight + kRoomMargin,
                                    width - 2 * kRoomMargin, kRoomButtonHeight);
}

bool PVNewSmartHomeAddRoomVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewSmartHomeAddRoomVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_roomIconIndex = 0;
    m_imgCollectionOutlet->setBackgroundColor(Qt::transparent);
    m_imgCollectionOutlet->setScrollEnabled(false);
    setTitle(QStringLiteral("添加房间"));
    TextInputMode::watch(m_roomNameOutlet);
    // textEdited fires for typing only, so the setText below, which puts in the room's present
    // name, does not run the name rule.
    QObject::connect(m_roomNameOutlet, &QLineEdit::textEdited, this, [this] { textFiledEditChanged(); });
    m_addRoomBtnOutlet->setText(QStringLiteral("保存"));
    // The room has to be given before the view loads, as title, icon and name are taken from it
    // here. An icon id of "7" marks the eighth tile; one that is not a number becomes 0, the
    // first.
    if (m_roomMsg) {
        setTitle(QStringLiteral("%1[修改]").arg(m_roomMsg->class_name()));
        m_roomIconIndex = m_roomMsg->icon_id().toInt();
        m_roomNameOutlet->setText(m_roomMsg->class_name());
    }
    // Connected after the icon index is set, so the grid marks the right tile from its first load.
    m_imgCollectionOutlet->setDataSource(this);
    m_imgCollectionOutlet->setDelegate(this);
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readRooms(std::move(settled)); },
        PVNewAPSetHomePageVC::kCheckNetwork);
    layoutContent();
}

void PVNewSmartHomeAddRoomVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Both channels feed one handler, and viewWillDisappear removes both.
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVNewSmartHomeAddRoomVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSmartHomeAddRoomVC::textFiledEditChanged() {
    SmartHomeNameRule::textFiledEditChanged(m_roomNameOutlet);
}

void PVNewSmartHomeAddRoomVC::addRoomBtnListen(QPushButton* sender) {
    Q_UNUSED(sender);
    if (m_saved || m_saving) return;
    const QString name = m_roomNameOutlet->text();
    const QString refusal = SmartHomeNameRule::refusal(name, kEnterName);
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    // Asked only after the name check, so a refused name does not start an act. When begin()
    // returns false nothing has been changed yet.
    if (!m_gate || !m_gate->begin()) return;
    m_saving = true;
    // The field's text may differ by the time the rooms are read again; roomSaved has to look for
    // the name that went out.
    m_sentName = name;
    m_unanswered.sent([this] { return roomSaved(); });
    const QPointer<PVNewSmartHomeAddRoomVC> self(this);
    // The wait's callback may outlive the page, hence the guarded pointer.
    PVSHCommonMSg::showCommandWait([self] {
        if (self) self->saveUnanswered(GatewayAct::Outcome::Cancelled);
    });
    const QString iconId = QString::number(m_roomIconIndex);
    if (m_roomMsg)
        codec->ModifyRoomWithName(name, iconId, m_roomMsg->class_id());
    else
        codec->creatRoomWithName(name, iconId);
    // Taken after the command has gone out, so it is this save's wait; mqttAndLocal compares with
    // it to tell the end of this wait from that of another.
    m_saveWait = codec->currentWait();
}

// Only a save under way is settled here: by its answer, or by the end of its own wait. An ADC or
// MDC that comes after the save was cancelled finds m_saving false and falls to the last branch,
// so it cannot take the page back.
void PVNewSmartHomeAddRoomVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    if (m_saving && (type == QLatin1String("ADC") || type == QLatin1String("MDC"))) {
        m_saving = false;
        showAnswerText(message);
        const QString rs = Values::text(message, "RS");
        if (rs == QLatin1String("200") || rs == QLatin1String("201")) {
            m_gate->accepted();
            goBack();
        } else {
            // Refused: the rooms are read again once its text has been read.
            m_gate->unsettled(ActGate::ReadAgain::Now, kAnswerTextSeconds);
        }
    } else if (m_saving && PVSHCommonMSg::endsWait(notification, m_saveWait)) {
        saveUnanswered(GatewayAct::Outcome::TimedOut);
    } else {
        ProgressHUD::dismiss(this);
    }
}

void PVNewSmartHomeAddRoomVC::saveUnanswered(GatewayAct::Outcome how) {
    // The first end counts: a wait's end reported after a cancel finds m_saving false and does not
    // replace the recorded outcome.
    if (!m_saving) return;
    m_saving = false;
    // Recorded before the gate is told, because the gate's read settles the save by this outcome.
    m_unanswered.ended(how);
    m_gate->unsettled();
}

void PVNewSmartHomeAddRoomVC::readRooms(std::function<void(bool)> settled) {
    const QPointer<PVNewSmartHomeAddRoomVC> self(this);
    GatewayStateRead::rooms(this, [self, settled = std::move(settled)](bool read) {
        // The gate gets its result even when the page has gone in the meantime; only the steps
        // after it need the page.
        settled(read);
        if (!self) return;
        self->m_unanswered.settle(self, read, [&self] { self->goBack(); });
    });
}

bool PVNewSmartHomeAddRoomVC::roomSaved() const {
    for (const PVSHRoom::Ptr& room : roomsFromStore()) {
        if (room->class_name() != m_sentName) continue;
        // For a new room the name is enough. For a change the id must match too, so another room
        // that already bears the sent name does not pass for the renamed one.
        if (!m_roomMsg || room->class_id() == m_roomMsg->class_id()) return true;
    }
    return false;
}

void PVNewSmartHomeAddRoomVC::goBack() {
    // Set before the delay starts, so a tap during the half second does not send a second save.
    m_saved = true;
    Timer::after(kBackDelay, this, [this] { back(nullptr); });
}

// --- icon grid ----------------------------------------------------------------------------------------

int PVNewSmartHomeAddRoomVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    // layoutContent takes the grid's height, and with it the button's place, from this field.
    m_chooseImgHeight = kGridHeight;
    return kIconCount;
}

CollectionViewCell* PVNewSmartHomeAddRoomVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                    const IndexPath& indexPath) {
    auto* cell = static_cast<RoomIconCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kRoomIconCell, indexPath));
    cell->setIcon(indexPath.item(), indexPath.item() == m_roomIconIndex);
    return cell;
}

std::optional<QSizeF> PVNewSmartHomeAddRoomVC::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                                      CollectionViewLayout* layout,
                                                                      const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    return iconGridItemSize(indexPath.item(), kRoomIconCellHeight);
}

void PVNewSmartHomeAddRoomVC::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                       const IndexPath& indexPath) {
    // The tile's index is also the icon id that is sent: the fifth tile sends "4". The whole grid
    // is reloaded because the mark leaves one tile and appears on another.
    m_roomIconIndex = indexPath.item();
    collectionView->reloadData();
}
