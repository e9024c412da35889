#include "PVUnbindVillageVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "SmsCountdown.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"

#include <QEvent>
#include <QMetaObject>

using AccountSupport::textOf;
using namespace FormParts;

namespace {
constexpr int kRowHeight = 44;
constexpr int kBoxGap = 10;
constexpr int kTitleX = 15;
constexpr int kValueX = 70;
constexpr int kSendWidth = 90;
constexpr double kPopDelaySeconds = 0.5;

// The code request and the unbinding tell every failure and refusal with the error indicator;
// the login taken over brings the re-login alert, which keeps the page.
AccountReply::Rules replyRules(const QString& refusalText = {}) {
    return {.failure = AccountReply::Tell::ErrorIndicator,
            .refusal = AccountReply::Tell::ErrorIndicator,
            .refusalWithoutMsg = AccountReply::Tell::ErrorIndicator,
            .loginTakenOver = true,
            .reLoginBack = false,
            .refusalText = refusalText};
}

// A record value as a request field: its text, or no field at all when it is missing or null.
QVariant fieldOf(const QVariant& value) {
    return Foundation::isNil(value) ? QVariant() : QVariant(textOf(value));
}
} // namespace

PVUnbindVillageVC::PVUnbindVillageVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVUnbindVillageVC::~PVUnbindVillageVC() = default;

void PVUnbindVillageVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, kPageColor);

    m_infoBox = whiteBox(view);
    m_firstNameLabel = titleLabel(m_infoBox, QString());
    m_firstNameLabel->setObjectName(QStringLiteral("firstNameLabel"));
    m_firstLabel = titleLabel(m_infoBox, QString());
    m_firstLabel->setObjectName(QStringLiteral("firstLabel"));
    line(m_infoBox);
    m_secondNameLabel = titleLabel(m_infoBox, QString());
    m_secondNameLabel->setObjectName(QStringLiteral("secondNameLabel"));
    m_secondLabel = titleLabel(m_infoBox, QString());
    m_secondLabel->setObjectName(QStringLiteral("secondLabel"));
    for (QLabel* value : {m_firstLabel.data(), m_secondLabel.data()})
        setColors(value, kInk);

    m_codeBox = whiteBox(view);
    m_verifyTextField =
        plainField(m_codeBox, QStringLiteral("verifyTextField"), QStringLiteral("请输入验证码"));
    m_sendMsgBtn = sendCodeButton(m_codeBox);
    m_unbindBtn = mainButton(view, QStringLiteral("解除绑定"), QStringLiteral("unbindBtn"));

    setView(view);
    layoutContent();
}

void PVUnbindVillageVC::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_infoBox) return;
    const int width = page->width();
    m_infoBox->setGeometry(0, 0, width, 2 * kRowHeight);
    m_firstNameLabel->setGeometry(kTitleX, 0, kValueX - kTitleX, kRowHeight);
    m_firstLabel->setGeometry(kValueX, 0, width - kValueX - kTitleX, kRowHeight);
    m_infoBox->findChild<QWidget*>(QStringLiteral("rowLine"))
        ->setGeometry(kTitleX, kRowHeight - 1, width - kTitleX, 1);
    m_secondNameLabel->setGeometry(kTitleX, kRowHeight, kValueX - kTitleX, kRowHeight);
    m_secondLabel->setGeometry(kValueX, kRowHeight, width - kValueX - kTitleX, kRowHeight);

    m_codeBox->setGeometry(0, 2 * kRowHeight + kBoxGap, width, kRowHeight);
    m_verifyTextField->setGeometry(kTitleX, 0, width - kSendWidth - 3 * kTitleX, kRowHeight);
    m_sendMsgBtn->setGeometry(width - kSendWidth - kTitleX, 7, kSendWidth, 30);
    m_unbindBtn->setGeometry(20, m_codeBox->geometry().bottom() + 1 + 30, width - 40, 36);
}

bool PVUnbindVillageVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVUnbindVillageVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("解除绑定"));
    Bootstrap::addDefaultStyleWithHighlighted(m_sendMsgBtn, false, 4, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    Bootstrap::addDefaultStyleWithHighlighted(m_unbindBtn, true, 18);
    m_firstNameLabel->setText(QStringLiteral("小区:"));
    m_secondNameLabel->setText(QStringLiteral("房间:"));
    m_firstLabel->setText(textOf(m_unBindInfo.value(QStringLiteral("des"))));
    m_secondLabel->setText(textOf(m_unBindInfo.value(QStringLiteral("det"))));
    m_unbindType = QStringLiteral("2");

    m_countdown = new SmsCountdown(m_sendMsgBtn, this);
    connect(m_sendMsgBtn, &QPushButton::clicked, this, [this] { getVerifyAction(m_sendMsgBtn); });
    connect(m_unbindBtn, &QPushButton::clicked, this, [this] { unbindAtion(m_unbindBtn); });
    view()->installEventFilter(this);
}

// --- the SMS code, to the account's own phone ---

void PVUnbindVillageVC::getVerifyAction(QAbstractButton*) {
    ProgressHUD::show(QString(), UserAPI::kBusyStatus, [] {});
    UserAPI::getVerifyCodeWithUserId(
        UserAPI::getUserId(), fieldOf(m_unBindInfo.value(QStringLiteral("hid"))),
        UserInfoHelper::share()->getPhoneNum(), QStringLiteral("1"),
        AccountReply::completion(this, replyRules(), [this](const QVariantMap& envelope) {
            m_sessionId = m_countdown->codeSent(envelope);
        }));
}

void PVUnbindVillageVC::timerUpdate() {
    m_countdown->timerUpdate();
}

// --- unbinding ---

void PVUnbindVillageVC::unbindAtion(QAbstractButton*) {
    const QString code = m_verifyTextField->text();
    if (code.isEmpty()) {
        PVSHCommonMSg::share()->showStutaMsg(QStringLiteral("请输入验证码"));
        return;
    }
    const QString userId = UserInfoHelper::share()->getUserId();
    const QVariant bindId = fieldOf(m_unBindInfo.value(QStringLiteral("bid")));
    ProgressHUD::show(QString(), UserAPI::kBusyStatus, [] {});

    AccountReply::Steps steps;
    // The binding has ended: the local data follow it even when the page has gone.
    steps.stored = [self = QPointer<PVUnbindVillageVC>(this), record = m_unBindInfo,
                    ownHouse = m_vcId == kVillageManage, userId](const QVariantMap&) {
        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        store->deleteAllAlarmData();
        const QVariant villageId = record.value(QStringLiteral("vid"));
        store->deleteManageCenterData(villageId);
        store->deleteOneVidDoorMsg(villageId);
        AccountSupport::resetLocalDoorMsg();
        if (!ownHouse) return;
        AccountSupport::addRecentVillage(AccountSupport::recentVillageOf(record));
        AccountSupport::refreshBindList(self, userId);
    };
    steps.done = [this](const QVariantMap&) {
        ProgressHUD::showSuccess(QStringLiteral("解绑成功！"), 1.0);
        Timer::after(kPopDelaySeconds, this, [this] { popView(); });
    };
    const QVariant sessionId = m_sessionId.isNull() ? QVariant() : QVariant(m_sessionId);
    UserAPI::subAccountUnBindingWintUnid(
        bindId, userId, code, m_unbindType, sessionId,
        AccountReply::completion(this, replyRules(QStringLiteral("出错了！请稍后再试！")), std::move(steps)));
}

void PVUnbindVillageVC::saveVillage(const QVariantMap& record) {
    AccountSupport::addRecentVillage(AccountSupport::recentVillageOf(record));
}

void PVUnbindVillageVC::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}

void PVUnbindVillageVC::popView() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    const char* opener = m_vcId == kVillageManage ? kVillageManagePage : kAccountManagePage;
    for (ViewController* page : nav->viewControllers())
        if (page != this && page->inherits(opener)) QMetaObject::invokeMethod(page, "loadData");
    if (nav->topViewController() == this) nav->popViewControllerAnimated(true);
}
