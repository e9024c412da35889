#include "DoorListViewController.h"

#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "shell/LSTabBarViewController.h"
#include "shell/LogoutCleanUp.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/UIAlertTool.h"

#include "platform/ui/TapView.h"
#include <QLabel>

namespace {
const int kRowHeight = 44;
const int kRowInset = 15;
const QString kLastTime = QStringLiteral("lastTime");
const QString kVillageId = QStringLiteral("villageId");
const QString kStatus = QStringLiteral("status");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kShown = QStringLiteral("200");
const QString kNothingShown = QStringLiteral("300");
constexpr double kSecondsPerDay = 86400;
} // namespace

DoorListViewController::DoorListViewController(QObject* parent)
    : ViewController(parent) {
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOut,
                                                     [this](const Notification& n) { loginOut(n); });
}

DoorListViewController::~DoorListViewController() = default;

void DoorListViewController::loadView() {
    QPointer<DoorListViewController> self(this);
    auto* cover = new TapView([self] {
        if (self) self->dismissWifiOpen();
    });
    cover->setObjectName(QStringLiteral("doorListCover"));
    cover->setGeometry(Screen::bounds());
    auto* panel = new QWidget(cover);
    panel->setObjectName(QStringLiteral("doorListPanel"));
    panel->setGeometry(0, Screen::height() - kPanelTopFromBottom, Screen::width(), kPanelHeight);
    Animation::setBackgroundColor(panel, QColor::fromRgbF(1, 1, 1, 0.9));
    m_panel = panel;
    setView(cover);
    setDoorViewDoorList();
}

void DoorListViewController::setDoorListArr(const QList<QVariantMap>& doors) {
    m_doorListArr = doors;
    if (isViewLoaded()) setDoorViewDoorList();
}

void DoorListViewController::setDoorViewDoorList() {
    for (const QPointer<QLabel>& label : std::as_const(m_doorLabels))
        delete label.data();
    m_doorLabels.clear();
    if (!m_panel) return;
    int y = 0;
    for (const QVariantMap& door : std::as_const(m_doorListArr)) {
        auto* label = new QLabel(door.value(QStringLiteral("devDes")).toString(), m_panel);
        label->setObjectName(QStringLiteral("doorName"));
        label->setFont(Font::systemFontOfSize(15));
        label->setGeometry(kRowInset, y, m_panel->width() - 2 * kRowInset, kRowHeight);
        label->show();
        m_doorLabels.append(label);
        y += kRowHeight;
    }
}

void DoorListViewController::showInViewController(ViewController* controller, const QRect& frame,
                                                  const QColor& bgColor) {
    if (!controller) return;
    QWidget* cover = view();
    if (m_panel) {
        m_panel->setGeometry(frame);
        Animation::setBackgroundColor(m_panel, bgColor);
    }
    reflushOneDeviceMsg();
    m_shownIn = controller;
    cover->setParent(controller->view());
    cover->setGeometry(controller->view()->rect());
    cover->show();
    cover->raise();
}

bool DoorListViewController::isShowing() const {
    return m_shownIn && isViewLoaded() && viewIfLoaded()->isVisible();
}

void DoorListViewController::dismissWifiOpen() {
    if (QWidget* cover = viewIfLoaded()) cover->hide();
    if (auto* tabs = qobject_cast<LSTabBarViewController*>(m_shownIn.data())) {
        if (tabs->tabbarView() && tabs->tabbarView()->buttonCard())
            tabs->tabbarView()->buttonCard()->setUserInteractionEnabled(true);
    }
    m_shownIn = nullptr;
}

void DoorListViewController::loginOut(const Notification& notification) {
    Q_UNUSED(notification);
    m_doorListArr.clear();
    setDoorViewDoorList();
    LogoutCleanUp::clearLoggedInState();
}

void DoorListViewController::reflushOneDeviceMsg() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (!defaults->boolForKey(UserDefaultsKeys::IsLogin)) return;
    const QString userId = UserInfoHelper::share()->getUserId();
    const QString villageId = UserInfoHelper::share()->getSelectVillageId();
    const QVariantMap record = defaults->dictionaryForKey(UserDefaultsKeys::DidGetDeviceMess);
    const QVariant recordVillage = record.value(kVillageId);
    const bool sameVillage =
        !Foundation::isNil(recordVillage) && Foundation::describe(recordVillage) == villageId;
    if (!sameVillage || isStale(record.value(kLastTime))) getVillageDeviceInfo(userId, villageId);
}

double DoorListViewController::intervalSinceNow(const QVariant& lastTime) {
    const QDateTime then = Foundation::isNil(lastTime)
                               ? QDateTime()
                               : DateFormatter::parse(Foundation::describe(lastTime), kTimeFormat);
    const qint64 thenMs = then.isValid() ? then.toMSecsSinceEpoch() : 0;
    return double(Clock::now().toMSecsSinceEpoch() - thenMs) / 1000.0 / kSecondsPerDay;
}

bool DoorListViewController::isStale(const QVariant& lastTime) {
    const double days = intervalSinceNow(lastTime);
    return days >= 1.0 || days < 0;
}

void DoorListViewController::saveGetDeviceMessWithVillageId(const QString& villageId, const QString& status) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QVariantMap{{kLastTime, DateFormatter::format(Clock::now(), kTimeFormat)},
                                    {kVillageId, villageId},
                                    {kStatus, status}},
                        UserDefaultsKeys::DidGetDeviceMess);
    defaults->synchronize();
}

void DoorListViewController::getVillageDeviceInfo(const QString& userId, const QString& villageId) {
    const QPointer<DoorListViewController> self(this);
    UserAPI::getVillageDeviceWithUserId(
        userId, villageId, [self, villageId](const QVariant& reply, const HttpError& error) {
            if (!self) return;
            PVAppDelegate* app = PVAppDelegate::shared();
            if (error) {
                Log::write(QStringLiteral("网络出错！！！"));
                // On a door module's Wi-Fi its door can still be shown.
                if (!app->doorData().isEmpty()) {
                    ProgressHUD::dismiss();
                    self->m_doorListArr = {app->doorData()};
                    self->setDoorViewDoorList();
                    saveGetDeviceMessWithVillageId(villageId, kShown);
                } else {
                    ProgressHUD::showError(QStringLiteral("网络错误，请重新加载"));
                    saveGetDeviceMessWithVillageId(villageId, kNothingShown);
                }
                return;
            }
            const QVariantMap envelope = reply.toMap();
            switch (ReplyEnvelope::code(reply)) {
            case ReplyEnvelope::Success: {
                ProgressHUD::dismiss();
                UserDefaults* defaults = UserDefaults::standardUserDefaults();
                defaults->setObject(QStringLiteral("-1"), UserDefaultsKeys::DoorID);
                defaults->synchronize();
                app->setDoorData({});
                self->m_doorListArr.clear();
                saveGetDeviceMessWithVillageId(villageId, kShown);
                PVDoorShortKeyAPI::share()->saveFirstPageClockMsg(
                    envelope.value(ReplyEnvelope::Result).toList(), villageId);
                self->m_doorListArr = PVDoorShortKeyAPI::share()->getFirstPageClockMsg(villageId);
                self->setDoorViewDoorList();
                break;
            }
            case ReplyEnvelope::Message:
                saveGetDeviceMessWithVillageId(villageId, kNothingShown);
                ProgressHUD::showError(ReplyEnvelope::message(reply));
                break;
            case ReplyEnvelope::LoginTakenOver:
                ProgressHUD::dismiss();
                self->m_doorListArr.clear();
                UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
                break;
            default:
                break;
            }
        });
}
