/*
 * Changes the account's phone number: the user enters the new number, asks for an SMS code and
 * confirms with the code and the password. sendMsgCode keeps the session id that changePhoneNum
 * sends along with the code. When a reply leaves it open whether the change happened, the number
 * sent is kept in m_unknownPhone, and readAgain compares it with the profile read again. Both ways
 * to success end in changed, which closes the page. Apart from this, the page slides up while a
 * field that the keyboard would cover has the focus.
 */
#include "ChangePhoneNumberVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormBox.h"
#include "FormParts.h"
#include "SmsCountdown.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/EntityClass.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The screen on which the keyboard leaves the fields clear.
constexpr int kUnshiftedScreenHeight = 568;
// The phone's keyboard in portrait, up from the screen's bottom edge.
constexpr int kKeyboardHeight = 216;

// Replaces one particular reply message with the page's own text and passes others through
// unchanged. The rules for the SMS code request use it, those for the change itself do not.
QString refusalWording(const QString& msg) {
    return msg == ChangePhoneNumberVC::kPhoneErrorReply ? ChangePhoneNumberVC::kPhoneErrorText : msg;
}
} // namespace

ChangePhoneNumberVC::ChangePhoneNumberVC(QObject* parent)
    : PVBaseViewController(parent) {}

ChangePhoneNumberVC::~ChangePhoneNumberVC() = default;

void ChangePhoneNumberVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, QColor(0xF8, 0xF8, 0xF8));
    auto* fields = new FormBox(view);
    m_nowNum = fields->addRow(QStringLiteral("原手机号"), QStringLiteral("nowNum"), QString());
    m_phoneNumTfd = fields->addRow(QStringLiteral("新手机号"), QStringLiteral("phoneNumTfd"),
                                   QStringLiteral("请输入新手机号码"));
    m_verifyCode = fields->addRow(QStringLiteral("验证码"), QStringLiteral("verifyCode"),
                                  QStringLiteral("请输入验证码"));
    m_sendMsgBtn = FormParts::sendCodeButton(fields);
    fields->setAccessory(m_verifyCode, m_sendMsgBtn);
    m_pwdTfd = fields->addRow(QStringLiteral("密码"), QStringLiteral("pwdTfd"),
                              QStringLiteral("请输入账号密码"), true);
    // The box is placed before the tags are set, because the check below adds its y to each
    // field's lower edge to get a position in the page.
    fields->setGeometry(0, 10, view->width(), fields->preferredHeight());
    // Only a field the keyboard would hide on this screen (the page lies under the bar) makes room
    // for it.
    const int keyboardTop =
        Screen::height() - kKeyboardHeight - NavigationController::kContentTopUnderOpaqueBar;
    // If keyboardTop were 300, a field whose lower edge is at 300 would stay untagged and one
    // ending at 301 would get the tag. The current number is left out, as it takes no focus.
    for (QLineEdit* field : {m_phoneNumTfd.data(), m_verifyCode.data(), m_pwdTfd.data()})
        if (fields->y() + field->geometry().bottom() + 1 > keyboardTop) Tag::set(field, kKeyboardTag);
    m_sureBtn = FormParts::mainButton(view, QStringLiteral("确定"), QStringLiteral("sureBtn"));
    // 31 is a gap of 30 plus the 1 by which QRect::bottom() falls short of the real edge.
    m_sureBtn->setGeometry(20, fields->geometry().bottom() + 31, view->width() - 40, 40);
    setView(view);
}

void ChangePhoneNumberVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_nowNum->setText(UserInfoHelper::share()->getPhoneNum());
    m_nowNum->setFocusPolicy(Qt::NoFocus); // shown, not edited
    m_nowNum->setReadOnly(true);
    setTitle(QStringLiteral("修改绑定手机号"));
    Bootstrap::addDefaultStyleWithHighlighted(m_sendMsgBtn, false, 4, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    Layer* layer = Layer::of(m_sureBtn);
    layer->setCornerRadius(20);
    layer->setMasksToBounds(true);
    // Has to exist before the page appears, because viewWillAppear and viewWillDisappear use it
    // directly.
    m_timer = new SmsCountdown(m_sendMsgBtn, this);
    for (QLineEdit* field : {m_phoneNumTfd.data(), m_verifyCode.data(), m_pwdTfd.data()})
        field->installEventFilter(this);
    connect(m_sendMsgBtn, &QPushButton::clicked, this, [this] { sendMsgCode(m_sendMsgBtn); });
    connect(m_sureBtn, &QPushButton::clicked, this, [this] { changePhoneNum(m_sureBtn); });
    // Hands readAgain to the gate as its way to settle a change whose outcome is unknown.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
}

void ChangePhoneNumberVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Back from a page that covered it: the wait goes on with the time left, or has ended.
    m_timer->resume();
}

void ChangePhoneNumberVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    // Pairs with resume() in viewWillAppear, so the countdown is held while the page is covered.
    m_timer->pause();
}

bool ChangePhoneNumberVC::eventFilter(QObject* watched, QEvent* event) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        // The handlers only move the page. The returned bool is not used, and the focus event goes
        // on to the base class in either case.
        if (event->type() == QEvent::FocusIn) textFieldShouldBeginEditing(field);
        if (event->type() == QEvent::FocusOut) textFieldDidEndEditing(field);
    }
    return PVBaseViewController::eventFilter(watched, event);
}

// --- keyboard room ---

bool ChangePhoneNumberVC::textFieldShouldBeginEditing(QLineEdit* textField) {
    // An untagged field stays visible, so the page need not move for it. textFieldDidEndEditing
    // makes the same test, so a shift made here is undone when the field loses the focus.
    if (Tag::of(textField) == kKeyboardTag && Screen::height() != kUnshiftedScreenHeight)
        moveView(-kKeyboardShift);
    return true;
}

void ChangePhoneNumberVC::textFieldDidEndEditing(QLineEdit* textField) {
    if (Tag::of(textField) == kKeyboardTag && Screen::height() != kUnshiftedScreenHeight) resumeView();
}

void ChangePhoneNumberVC::resumeView() {
    moveView(0);
}

// The view moves relative to where its container put it (the rest frame, taken before the first
// move), size unchanged.
void ChangePhoneNumberVC::moveView(int shift) {
    QWidget* page = viewIfLoaded();
    if (!page) return;
    // Targets are computed from this one frame and not from the current position, so going from
    // one tagged field straight to another, even during an animation, does not add up the shifts.
    if (!m_restFrame) m_restFrame = page->geometry();
    QAbstractAnimation* animation =
        Animation::animate(kKeyboardDuration, {Animation::frame(page, m_restFrame->translated(0, shift))});
    if (animation) animation->setObjectName(QStringLiteral("ResizeForKeyboard"));
}

// --- the SMS code ---

bool ChangePhoneNumberVC::checkTelNumber(const QString& text) {
    return PVValidatieTool::isPhone(text);
}

int ChangePhoneNumberVC::timeSecond() const {
    // Before viewDidLoad has created the countdown there is no time left to report, hence 0.
    return m_timer ? m_timer->countdown() : 0;
}

void ChangePhoneNumberVC::timerUpdate() {
    m_timer->timerUpdate();
}

void ChangePhoneNumberVC::sendMsgCode(QAbstractButton*) {
    AccountSupport::endEditing();
    // The text is read once, so the number checked is also the number sent.
    const QString phone = m_phoneNumTfd->text();
    if (!checkTelNumber(phone)) {
        StatusMessage::show(QStringLiteral("请输入正确的新手机号码"));
        return;
    }
    // Every answer is a status message in the busy indicator's place.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::StatusMessage,
                                           .refusal = Tell::StatusMessage,
                                           .refusalWithoutMsg = Tell::StatusMessage,
                                           .loginTakenOver = true,
                                           .refusalText = AccountSupport::kTryLaterError,
                                           .refusalWording = refusalWording};
    RequestIndicator::show(UserAPI::sendChangePhoneMsgCodeWith(
        phone, UserInfoHelper::share()->getUserId(),
        AccountReply::completion(this, rules, [this](const QVariantMap& envelope) {
            StatusMessage::show(AccountSupport::kCodeSentText);
            m_timer->start();
            // changePhoneNum sends this id together with the code the user types. A later code
            // request that succeeds replaces it.
            m_sessionId = AccountSupport::sessionIdOf(envelope);
        })));
}

// --- the change ---

void ChangePhoneNumberVC::changePhoneNum(QAbstractButton*) {
    AccountSupport::endEditing();
    const QString newPhone = m_phoneNumTfd->text();
    QString refusal;
    // The checks follow the form from top to bottom and stop at the first failure, so a single
    // message is shown. The current number is checked too because it is part of the request. The
    // password is tested only for being empty, so one made of spaces passes.
    if (!checkTelNumber(m_nowNum->text()))
        refusal = QStringLiteral("请输入正确原手机号码");
    else if (!checkTelNumber(newPhone))
        refusal = QStringLiteral("请输入正确新手机号码");
    else if (PVValidatieTool::isBlank(m_verifyCode->text()))
        refusal = QStringLiteral("请输入验证码");
    else if (m_pwdTfd->text().isEmpty())
        refusal = QStringLiteral("请输入密码");
    // Returns before m_gate->begin(), so a form refused here starts no act that a reply would have
    // to end.
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    // After a change whose outcome is unknown, the tap waits for the profile read again.
    if (!m_gate->begin()) return;
    static const AccountReply::Rules rules{.loginTakenOver = true,
                                           .refusalText = AccountSupport::kTryLaterError};
    // Runs when the change succeeded. newPhone is captured by value, because the field may hold
    // another text by the time the reply arrives.
    const UserAPI::Block told = AccountReply::completion(this, rules, [this, newPhone](const QVariantMap&) {
        // Only the record's "user"."phone" changes.
        UserInfoHelper* helper = UserInfoHelper::share();
        // The whole record is read, altered and saved back, so its other entries are kept. A
        // record without "user" gets one that holds just the phone.
        QVariantMap record = helper->getUserInfoAndBindInfo();
        QVariantMap user = record.value(QStringLiteral("user")).toMap();
        user.insert(QStringLiteral("phone"), newPhone);
        record.insert(QStringLiteral("user"), user);
        helper->saveUserInfoWith(record);
        changed();
    });
    // The page may be gone when the reply arrives. The pointer is null then, and m_unknownPhone is
    // not touched.
    const QPointer<ChangePhoneNumberVC> self(this);
    RequestIndicator::show(UserAPI::changPhoneNumWith(
        m_nowNum->text(), newPhone, m_verifyCode->text(), m_sessionId,
        EntityClass::md5HexDigest(m_pwdTfd->text()),
        AccountReply::endingAct(
            m_gate, [self, told, newPhone](const QVariant& reply, const HttpError& error) {
                // Whether the number was changed is not known: the profile read again tells.
                if (self)
                    self->m_unknownPhone =
                        RequestOutcome::unknown(error) ? std::optional(newPhone) : std::nullopt;
                // Called once m_unknownPhone is up to date. A reply with a known outcome has
                // emptied it, so a later profile read is not compared with a number from an older
                // attempt.
                told(reply, error);
            })));
}

void ChangePhoneNumberVC::changed() {
    // Reached from a successful reply and from readAgain. The page stays open for kPopDelay after
    // the message before it closes.
    ProgressHUD::showSuccess(QStringLiteral("修改成功!"), 1.0);
    Timer::after(kPopDelay, this, [this] { popView(); });
}

void ChangePhoneNumberVC::readAgain(ActGate::Settled settled) {
    AccountSupport::rereadProfile(this, [this, settled](bool read, const QVariantMap& user) {
        // A successful read answers the question either way, so std::exchange takes the number out
        // and leaves the member empty. After a failed read the number stays for the next attempt.
        const std::optional<QString> sent =
            read ? std::exchange(m_unknownPhone, std::nullopt) : m_unknownPhone;
        // The gate is told the result of a failed read as well, before this handler gives up on
        // it.
        settled(read);
        if (!read) return;
        const QString phone = Values::textOrEmpty(user.value(QStringLiteral("phone")));
        // The number read becomes the current one, which the next change request sends. If it
        // equals the number sent, changed() follows; if the account still has the old number, the
        // page stays open for another try. With no number pending, the empty optional equals no
        // text, so nothing further happens.
        m_nowNum->setText(phone);
        // The account has the number sent: it was changed, and is not changed twice.
        if (sent == phone) changed();
    });
}

void ChangePhoneNumberVC::popView(QAbstractButton*) {
    // Without a navigation controller there is nothing to pop, and the call has no effect.
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
