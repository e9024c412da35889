/*
 * Ends one binding, described by m_unBindInfo, once the user has entered an SMS code. Whether
 * m_vcId equals kVillageManage decides between the user's own house and a member's binding: it
 * selects the local clean-up, the list that is read again and the page that is reloaded. Both
 * fields must be set beforehand, m_unBindInfo before the view loads, since viewDidLoad shows its
 * texts. An accepted request cleans up the local data, reports success and pops the page. When the
 * outcome is unknown, m_outcomeUnknown is kept until a later read of the server's list settles it.
 */
#include "PVUnbindVillageVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "PVAccountManageTVC.h"
#include "PVVillageManagerVC.h"
#include "SmsCountdown.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "store/House.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <utility>

using AccountSupport::fieldOf;

namespace {
// Left edge of the value labels; the captions take the space between the title margin and this.
constexpr int kValueX = 70;
constexpr double kPopDelaySeconds = 0.5;

// The code request and the unbinding tell every failure and refusal with the error indicator;
// the login taken over brings the re-login alert, which keeps the page.
AccountReply::Rules unbindReplyRules(const QString& refusalText = {}) {
    return {.failure = AccountReply::Tell::ErrorIndicator,
            .refusal = AccountReply::Tell::ErrorIndicator,
            .refusalWithoutMsg = AccountReply::Tell::ErrorIndicator,
            .loginTakenOver = true,
            .reLoginBack = false,
            .refusalText = refusalText};
}
} // namespace

PVUnbindVillageVC::PVUnbindVillageVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVUnbindVillageVC::~PVUnbindVillageVC() = default;

void PVUnbindVillageVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, FormParts::kPageColor);

    m_infoBox = FormParts::whiteBox(view);
    // The labels start empty; viewDidLoad fills in the captions and values.
    m_firstNameLabel = FormParts::titleLabel(m_infoBox, QString());
    m_firstNameLabel->setObjectName(QStringLiteral("firstNameLabel"));
    m_firstLabel = FormParts::titleLabel(m_infoBox, QString());
    m_firstLabel->setObjectName(QStringLiteral("firstLabel"));
    FormParts::line(m_infoBox);
    m_secondNameLabel = FormParts::titleLabel(m_infoBox, QString());
    m_secondNameLabel->setObjectName(QStringLiteral("secondNameLabel"));
    m_secondLabel = FormParts::titleLabel(m_infoBox, QString());
    m_secondLabel->setObjectName(QStringLiteral("secondLabel"));
    for (QLabel* value : {m_firstLabel.data(), m_secondLabel.data()})
        FormParts::setColors(value, FormParts::kInk);

    m_codeBox = FormParts::whiteBox(view);
    m_verifyTextField =
        FormParts::plainField(m_codeBox, QStringLiteral("verifyTextField"), QStringLiteral("请输入验证码"));
    m_sendMsgBtn = FormParts::sendCodeButton(m_codeBox);

    m_unbindBtn = FormParts::mainButton(view, QStringLiteral("解除绑定"), QStringLiteral("unbindBtn"));

    setView(view);
    // Needed here because the resize filter is installed only in viewDidLoad, so no event would
    // yet place the widgets.
    layoutContent();
}

// Places every widget from the page's current width, so it can be run again at any resize. It does
// nothing until the view and its boxes exist.
void PVUnbindVillageVC::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_infoBox) return;
    const int width = page->width();
    m_infoBox->setGeometry(0, 0, width, 2 * FormParts::kRowHeight);
    m_firstNameLabel->setGeometry(FormParts::kTitleX, 0, kValueX - FormParts::kTitleX, FormParts::kRowHeight);
    m_firstLabel->setGeometry(kValueX, 0, width - kValueX - FormParts::kTitleX, FormParts::kRowHeight);
    // The separator has no member of its own and is found by object name. The result is used
    // unchecked, so the line made in loadView must keep the name "rowLine".
    m_infoBox->findChild<QWidget*>(QStringLiteral("rowLine"))
        ->setGeometry(FormParts::kTitleX, FormParts::kRowHeight - 1, width - FormParts::kTitleX, 1);
    m_secondNameLabel->setGeometry(FormParts::kTitleX, FormParts::kRowHeight, kValueX - FormParts::kTitleX,
                                   FormParts::kRowHeight);
    m_secondLabel->setGeometry(kValueX, FormParts::kRowHeight, width - kValueX - FormParts::kTitleX,
                               FormParts::kRowHeight);

    m_codeBox->setGeometry(0, 2 * FormParts::kRowHeight + FormParts::kBoxGap, width, FormParts::kRowHeight);
    // The three margins taken off are the one left of the field, the gap between field and button,
    // and the one right of the button.
    m_verifyTextField->setGeometry(
        FormParts::kTitleX, 0, width - FormParts::kSendWidth - 3 * FormParts::kTitleX, FormParts::kRowHeight);
    m_sendMsgBtn->setGeometry(width - FormParts::kSendWidth - FormParts::kTitleX, 7, FormParts::kSendWidth,
                              30);
    // QRect::bottom() is the last row inside the box, hence the + 1. A box at y 100 with height 40
    // has bottom() 139, so the button starts at 139 + 1 + 30 = 170.
    m_unbindBtn->setGeometry(20, m_codeBox->geometry().bottom() + 1 + 30, width - 40, 36);
}

bool PVUnbindVillageVC::eventFilter(QObject* watched, QEvent* event) {
    // Uses viewIfLoaded so that a stray event cannot cause the view to load. The event is not
    // consumed but passed on to the base class.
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
    m_firstLabel->setText(Values::textOrEmpty(m_unBindInfo, "des"));
    m_secondLabel->setText(Values::textOrEmpty(m_unBindInfo, "det"));
    m_unbindType = QStringLiteral("2");

    // Made before the buttons are connected, since both the code reply and timerUpdate use it
    // without a null check.
    m_countdown = new SmsCountdown(m_sendMsgBtn, this);
    connect(m_sendMsgBtn, &QPushButton::clicked, this, [this] { getVerifyAction(m_sendMsgBtn); });
    connect(m_unbindBtn, &QPushButton::clicked, this, [this] { unbindAtion(m_unbindBtn); });
    view()->installEventFilter(this);
    // The gate calls readAgain when an earlier unbinding was left undecided; each path there must
    // call settled with whether the read succeeded.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
}

// --- the SMS code, to the account's own phone ---

void PVUnbindVillageVC::getVerifyAction(QAbstractButton*) {
    // The code goes to the phone number held in the stored user data, not to one typed on this
    // page.
    RequestIndicator::show(UserAPI::getVerifyCodeWithUserId(
        UserAPI::getUserId(), fieldOf(m_unBindInfo.value(QStringLiteral("hid"))),
        UserInfoHelper::share()->getPhoneNum(), QStringLiteral("1"),
        AccountReply::completion(this, unbindReplyRules(), [this](const QVariantMap& envelope) {
            // Kept for unbindAtion, which sends it along with the typed code. A newer code
            // replaces it, while a failed request leaves the previous one in place.
            m_sessionId = m_countdown->codeSent(envelope);
        })));
}

void PVUnbindVillageVC::timerUpdate() {
    m_countdown->timerUpdate();
}

// --- unbinding ---

void PVUnbindVillageVC::unbindAtion(QAbstractButton*) {
    const QString code = m_verifyTextField->text();
    // Checked before the gate, so an empty field neither begins an act nor sets off a read of the
    // server.
    if (PVValidatieTool::isBlank(code)) {
        StatusMessage::show(QStringLiteral("请输入验证码"));
        return;
    }
    // After an unbinding whose outcome is unknown, the tap waits for the server read again.
    if (!m_gate->begin()) return;
    const QString userId = UserInfoHelper::share()->getUserId();
    const QVariant bindId = fieldOf(m_unBindInfo.value(QStringLiteral("bid")));

    AccountReply::Steps steps;
    // The binding has ended: the local data follow it even when the page has gone.
    steps.stored = [self = QPointer<PVUnbindVillageVC>(this), record = m_unBindInfo,
                    ownHouse = m_vcId == kVillageManage, userId](const QVariantMap&) {
        forgetLocally(record, ownHouse);
        // The list fetched next only confirms it.
        if (ownHouse) AccountSupport::refreshBindList(self, userId);
    };
    steps.done = [this](const QVariantMap&) { unbound(); };
    // With no code requested yet the id is null and goes out as an invalid QVariant, not as an
    // empty string.
    const QVariant sessionId = m_sessionId.isNull() ? QVariant() : QVariant(m_sessionId);
    const UserAPI::Block answer = AccountReply::completion(
        this, unbindReplyRules(QStringLiteral("出错了！请稍后再试！")), std::move(steps));
    // The outcome flag is written before the reply is processed, and each reply overwrites it, so
    // a definite answer clears what an earlier unknown one left. The page pointer is guarded
    // because the reply may outlive the page.
    RequestIndicator::show(UserAPI::subAccountUnBindingWintUnid(
        bindId, userId, code, m_unbindType, sessionId,
        AccountReply::endingAct(m_gate, [self = QPointer<PVUnbindVillageVC>(this),
                                         answer](const QVariant& reply, const HttpError& error) {
            // Whether the binding has ended is not known: the server read again tells.
            if (self) self->m_outcomeUnknown = RequestOutcome::unknown(error);
            answer(reply, error);
        })));
}

// The door and alarm data are dropped for both kinds of binding; the recent villages and the
// stored house list change only when the user's own house was unbound. It runs after an accepted
// request, or after a read that shows the binding gone.
void PVUnbindVillageVC::forgetLocally(const QVariantMap& record, bool ownHouse) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->deleteAllAlarmData();
    const QVariant villageId = record.value(QStringLiteral("vid"));
    store->deleteManageCenterData(villageId);
    store->deleteOneVidDoorMsg(villageId);
    AccountSupport::resetLocalDoorMsg();
    if (!ownHouse) return;
    AccountSupport::addRecentVillage(AccountSupport::recentVillageOf(record));
    // The server has ended the binding: the stored list drops the house at once (and the current
    // house moves off it).
    AccountSupport::forgetBoundHouse(record);
}

// Shared by the direct reply and by both reads after an unknown outcome, so all of them end the
// page in the same way.
void PVUnbindVillageVC::unbound() {
    ProgressHUD::showSuccess(QStringLiteral("解绑成功！"), 1.0);
    Timer::after(kPopDelaySeconds, this, [this] { popView(); });
}

// Settles an unbinding whose reply left the outcome open: own houses are looked up in the bind
// list, members in the account list.
void PVUnbindVillageVC::readAgain(ActGate::Settled settled) {
    if (m_vcId != kVillageManage) {
        readMembersAgain(std::move(settled));
        return;
    }
    AccountSupport::rereadBindList(this, UserInfoHelper::share()->getUserId(),
                                   [this, settled](bool read, const QVariantList& houses) {
                                       // The order of the tests matters. A failed read stops at
                                       // the first one and leaves the flag set for the next
                                       // attempt; a successful read clears it, whatever the list
                                       // says. So read, flag set and binding absent means ended,
                                       // while a binding still listed leaves the page open for
                                       // another try.
                                       const bool ended = read && std::exchange(m_outcomeUnknown, false) &&
                                                          !AccountSupport::holdsBinding(houses, m_unBindInfo);
                                       settled(read);
                                       if (!ended) return;
                                       forgetLocally(m_unBindInfo, true);
                                       unbound();
                                   });
}

void PVUnbindVillageVC::readMembersAgain(ActGate::Settled settled) {
    UserAPI::getAccountBindInfomationWithUserId(
        UserInfoHelper::share()->getUserId(), QStringLiteral("-1"),
        AccountSupport::quietRead(this, [this, settled](bool read, const QVariantMap& envelope) {
            if (!read) {
                // The flag stays set, so the question is still open at the next tap.
                settled(false);
                return;
            }
            // The member's binding has ended when the house no longer lists it.
            const QString house = House::fromServer(m_unBindInfo).houseId();
            // Both the house and the binding among its users must match. If the reply lists houses
            // 7 and 9 and the record belongs to 9, only the users of 9 are searched; a reply
            // without house 9 counts as not listed.
            bool listed = false;
            for (const QVariant& record : Values::list(envelope, ReplyEnvelope::Result))
                if (House::fromServer(record.toMap()).houseId() == house &&
                    AccountSupport::holdsBinding(Values::list(record.toMap(), "users"), m_unBindInfo))
                    listed = true;
            // The exchange stands first so that the flag is cleared even when the member is still
            // listed. Were the tests swapped, a stale flag could make a later read report an
            // unbinding.
            const bool ended = std::exchange(m_outcomeUnknown, false) && !listed;
            // The read itself succeeded, so the gate is told true even if the binding still
            // stands.
            settled(true);
            if (!ended) return;
            forgetLocally(m_unBindInfo, false);
            unbound();
        }));
}

void PVUnbindVillageVC::saveVillage(const QVariantMap& record) {
    AccountSupport::addRecentVillage(AccountSupport::recentVillageOf(record));
}

void PVUnbindVillageVC::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}

// Runs after the delay set in unbound. The opening page is reloaded whenever there is a navigation
// controller, even if this page is no longer in front.
void PVUnbindVillageVC::popView() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    // The page that opened this one lists the bindings again.
    if (m_vcId == kVillageManage)
        AccountSupport::reloadPages<PVVillageManagerVC>(this);
    else
        AccountSupport::reloadPages<PVAccountManageTVC>(this);
    // During the delay another page may have come to the front, and an unconditional pop would
    // take that one away instead.
    if (PageInFront::shows(this)) nav->popViewControllerAnimated(true);
}
