/*
 * Builds a grid of numbered keys from the list a subclass supplies and turns taps and long presses
 * on them into gateway acts. Loading makes the keys, lets the subclass add its extras, then
 * creates the gate and the long-press recognizers. A tap leads to the pairing page or to the gate,
 * depending on the pairing flag; a long press leads through a sheet to the gate. On both paths the
 * key's tag carries its number. Answers come back as notifications, heard between viewWillAppear
 * and viewWillDisappear.
 */
#include "InfraredPanel.h"

#include "PVNewSensorSetCodeVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/LongPressGestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Tag.h"
#include "smarthome/pages/GatewayAct.h"
#include "smarthome/pages/GatewayStateRead.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "ui/PVEnlargeTouchArea.h"

namespace {
constexpr int kKeyWidth = 72;
constexpr int kKeyHeight = 40;
constexpr int kGap = 14;

// Shared by all panels, so it outlives the panel that set it; btnLong writes it and the clearing
// act reads it.
int g_lastLongPressedKey = 0;
} // namespace

InfraredPanel::InfraredPanel(int lastKey, QObject* parent)
    : PVBaseViewController(parent)
    , m_lastKey(lastKey) {
    setHidesBottomBarWhenPushed(true);
}

int InfraredPanel::lastLongPressedKey() {
    return g_lastLongPressedKey;
}

void InfraredPanel::forgetLastLongPressedKey() {
    g_lastLongPressedKey = 0;
}

// The list holds guarded pointers, so a key that was destroyed reads as null and is skipped.
PVEnlargeTouchArea* InfraredPanel::keyButton(int tag) const {
    for (const QPointer<PVEnlargeTouchArea>& key : m_keys)
        if (key && Tag::of(key) == tag) return key;
    return nullptr;
}

void InfraredPanel::enlargeEveryKey(qreal margin) {
    for (const QPointer<PVEnlargeTouchArea>& key : std::as_const(m_keys))
        if (key) key->setEnlargeEdgeWithTop(margin, margin, margin, margin);
}

QWidget* InfraredPanel::keyParent() {
    return view();
}

QSize InfraredPanel::gridSize() const {
    const int count = int(keys().size());
    // Rounds up so that a part-filled last row counts: 20 keys in 4 columns give (20 + 3) / 4 = 5
    // rows. The width is then 4 * 72 + 3 * 14 = 330; the height keeps one gap below the last row.
    const int rows = (count + columns() - 1) / columns();
    return {columns() * kKeyWidth + (columns() - 1) * kGap, keysTop() + rows * (kKeyHeight + kGap)};
}

void InfraredPanel::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(m_selectDev ? m_selectDev->dev_name() : QString());
    QWidget* parent = keyParent();
    const int left = (view()->width() - gridSize().width()) / 2;
    int index = 0;
    for (const Key& spec : keys()) {
        auto* key = new PVEnlargeTouchArea(parent);
        key->setObjectName(QStringLiteral("btn%1Outlet").arg(spec.tag));
        Tag::set(key, spec.tag);
        key->setText(QString::fromUtf8(spec.title));
        key->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #dddddd; border-radius: 6px; "
                                          "background: #f7f7f7; color: #333333; }"
                                          "QPushButton:pressed { background: #e0e0e0; }"));
        // Keys fill row by row: with 4 columns, index 5 lands in row 1, column 1, which is 86 to
        // the right of the grid's left edge and 54 below its top.
        const int row = index / columns();
        const int column = index % columns();
        key->setGeometry(left + column * (kKeyWidth + kGap), keysTop() + row * (kKeyHeight + kGap), kKeyWidth,
                         kKeyHeight);
        connect(key, &QPushButton::clicked, this, [this, key] { chickBtnListern(key); });
        m_keys << key;
        ++index;
    }
    // Must follow the loop, since enlargeEveryKey walks m_keys; the gate does not exist yet at
    // this point.
    applyExtras();
    m_gate = new ActGate(this, [this](ActGate::Settled settled) {
        GatewayStateRead::ofDevice(this, m_selectDev, std::move(settled));
    });
    for (const QPointer<PVEnlargeTouchArea>& key : std::as_const(m_keys)) {
        auto* press = new LongPressGestureRecognizer(key, [this](GestureRecognizer* r) { btnLong(r); });
        press->setMinimumPressDuration(kLongPressDuration);
    }
}

void InfraredPanel::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    SmartHomePageSupport::slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

// Ends what viewWillAppear registered; without it the observers would be added again at the next
// appearance.
void InfraredPanel::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// An unset flag matches neither value, so such a panel sends rather than learns.
bool InfraredPanel::isLearning() const {
    return m_isDuimaFlag == QLatin1String("0") || m_isDuimaFlag == QLatin1String("2");
}

void InfraredPanel::chickBtnListern(QAbstractButton* sender) {
    auto* key = qobject_cast<PVEnlargeTouchArea*>(sender);
    // Without a device there is nothing to address, so the tap ends before the keyTapped hook
    // runs.
    if (!key || !m_selectDev) return;
    const int tag = Tag::of(key);
    keyTapped(key, tag);
    if (!isLearning()) {
        // The act holds copies of the device id and the tag, so a later setSelectDev does not
        // redirect it.
        GatewayAct::start(m_gate, {QStringLiteral("HDD")}, [id = m_selectDev->dev_id(), tag] {
            PVSHCommonMSg::share()->handleAllDevice(id, QString::number(tag));
        });
        return;
    }
    // The flag comes back from another page, by which time this panel may be gone; the guarded
    // pointer turns that into a no-op.
    const QPointer<InfraredPanel> self(this);
    PVNewSensorSetCodeVC::openFromPanel(
        this, m_selectDev,
        [self](const QString& flag) {
            if (self) self->setIsDuimaFlag(flag);
        },
        [this, tag](PVNewSensorSetCodeVC* pairing) {
            pairing->setIsDuimaFlag(m_isDuimaFlag);
            pairing->setInfradeMsg(QString::number(tag));
        });
}

void InfraredPanel::btnLong(GestureRecognizer* recognizer) {
    // Acts on lifting only, so one press opens one sheet however many states the recognizer
    // reports.
    if (recognizer->state() != GestureRecognizer::Ended) return;
    g_lastLongPressedKey = Tag::of(recognizer->view());
    AlertController* sheet =
        AlertController::alertControllerWithTitle(QString(), QString(), AlertController::Style::ActionSheet);
    Tag::set(sheet->view(), kClearSheetTag);
    // The clearing action is added first because the handler acts on button index 0.
    sheet->addAction(AlertAction(kClearTitle, AlertAction::Style::Default));
    sheet->addAction(AlertAction(QStringLiteral("取消"), AlertAction::Style::Cancel));
    const QPointer<InfraredPanel> self(this);
    const QPointer<AlertController> shown(sheet);
    sheet->setWillDismissHandler([self, shown](int buttonIndex) {
        if (self && shown) self->actionSheetClickedButtonAtIndex(shown, buttonIndex);
    });
    presentViewController(sheet, true);
}

void InfraredPanel::actionSheetClickedButtonAtIndex(AlertController* sheet, int buttonIndex) {
    if (!sheet || Tag::of(sheet->view()) != kClearSheetTag || buttonIndex != 0 || !m_selectDev) return;
    // The key number is copied when the act is made, so a long press on another key meanwhile does
    // not change which key is cleared.
    GatewayAct::start(m_gate, {QStringLiteral("DIC")},
                      [id = m_selectDev->dev_id(), key = g_lastLongPressedKey] {
                          PVSHCommonMSg::share()->clearInfraRed(id, key);
                      });
}

bool InfraredPanel::showsAnswerOf(const QVariantMap& message) {
    const QString type = Values::text(message, "MT");
    return type == QLatin1String("HDD") || type == QLatin1String("DIC");
}

void InfraredPanel::mqttAndLocal(const Notification& notification) {
    if (showsAnswerOf(notification.userInfo))
        SmartHomePageSupport::showAnswerText(notification.userInfo);
    else
        ProgressHUD::dismiss(this);
}
