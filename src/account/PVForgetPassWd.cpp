/*
 * Resets a password in two requests joined by a session id: the answer to the code request
 * supplies m_sessionId, and the submit sends it back with the phone, the typed code and a digest
 * of the new password. Local checks come before either request, and a failed one shows a message
 * and sends nothing. viewDidLoad() creates the countdown that viewWillAppear() and
 * viewWillDisappear() resume and pause without a null test, so it has to run before them. A
 * successful submit stores the phone and returns to the root page.
 */
#include "PVForgetPassWd.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormBox.h"
#include "FormParts.h"
#include "SmsCountdown.h"
#include "net/UserAPI.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "store/UserDefaultsKeys.h"
#include "ui/Bootstrap.h"
#include "ui/EntityClass.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kBadPhone = QStringLiteral("请输入正确的手机号");
// The rule itself is in PVValidatieTool::validatePassword(); this text and the field's placeholder
// have to be kept in step with it.
const QString kBadPassword = QStringLiteral("请输入6-16位字母或数字");
} // namespace

PVForgetPassWd::PVForgetPassWd(QObject* parent)
    : PVBaseViewController(parent) {}

PVForgetPassWd::~PVForgetPassWd() = default;

void PVForgetPassWd::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, QColor(0xF8, 0xF8, 0xF8));
    auto* fields = new FormBox(view);
    m_phoneTfd = fields->addRow(QStringLiteral("手机号"), QStringLiteral("phoneTfd"),
                                QStringLiteral("请输入手机号码"));
    m_bindingCodeText = fields->addRow(QStringLiteral("验证码"), QStringLiteral("BindingCodeText"),
                                       QStringLiteral("请输入验证码"));
    m_sendMsgBtn = FormParts::sendCodeButton(fields);
    fields->setAccessory(m_bindingCodeText, m_sendMsgBtn);
    m_firstPasswdOutlet = fields->addRow(QStringLiteral("新密码"), QStringLiteral("firstPasswdOutlet"),
                                         QStringLiteral("6-16位字母或数字"), true);
    m_sureNewPasswdOutlet = fields->addRow(QStringLiteral("确认密码"), QStringLiteral("sureNewPasswdOutlet"),
                                           QStringLiteral("请再次输入新密码"), true);
    // Placed only after all four rows are added, because the height is asked of the finished box.
    fields->setGeometry(0, 10, view->width(), fields->preferredHeight());
    m_nextBtn = FormParts::mainButton(view, QStringLiteral("提交"), QStringLiteral("nextBtn"));
    // QRect::bottom() is top + height - 1, so adding 31 leaves a gap of 30. Example: a box at y 10
    // with height 200 has bottom 209, and the button starts at 240. The width less 40 leaves 20 on
    // each side.
    m_nextBtn->setGeometry(20, fields->geometry().bottom() + 31, view->width() - 40, 40);
    setView(view);
}

void PVForgetPassWd::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    const QString phone = UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserPhone);
    if (!phone.isEmpty()) m_phoneTfd->setText(phone);
    Bootstrap::addDefaultStyleWithHighlighted(m_sendMsgBtn, false, 4, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    Bootstrap::addDefaultStyleWithHighlighted(m_nextBtn, true, 18);
    m_timer = new SmsCountdown(m_sendMsgBtn, this);
    connect(m_bindingCodeText, &QLineEdit::returnPressed, this,
            [this] { textFieldShouldReturn(m_bindingCodeText); });
    connect(m_sendMsgBtn, &QPushButton::clicked, this, [this] { yanzhengmaBtnListern(m_sendMsgBtn); });
    connect(m_nextBtn, &QPushButton::clicked, this, [this] { nextBtnListern(m_nextBtn); });
}

void PVForgetPassWd::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Covers a return to the page while the button is still off from a submit.
    m_nextBtn->setEnabled(true);
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    setTitle(QStringLiteral("忘记密码"));
    // Back from a page that covered it: the wait goes on with the time left, or has ended.
    m_timer->resume();
}

void PVForgetPassWd::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    m_timer->pause();
}

bool PVForgetPassWd::textFieldShouldReturn(QLineEdit* textField) {
    // Accepts null; the result is true in either case.
    if (textField) textField->clearFocus();
    return true;
}

int PVForgetPassWd::timeSecond() const {
    // The countdown does not exist before viewDidLoad(), and 0 stands for that time too.
    return m_timer ? m_timer->countdown() : 0;
}

void PVForgetPassWd::timerUpdate() {
    m_timer->timerUpdate();
}

void PVForgetPassWd::yanzhengmaBtnListern(QAbstractButton*) {
    const QString phone = m_phoneTfd->text();
    // Only the length is compared, in UTF-16 units; digits are not checked here.
    if (phone.size() != kPhoneLength) {
        StatusMessage::show(kBadPhone);
        return;
    }
    static const AccountReply::Rules rules{.refusalText = AccountSupport::kTryLaterError};
    RequestIndicator::show(
        UserAPI::sendMsgCodeWith(phone, QStringLiteral("-1"),
                                 AccountReply::completion(this, rules, [this](const QVariantMap& envelope) {
                                     m_timer->codeSent(envelope);
                                     // Each new code replaces the session id, so a submit carries
                                     // the one from the latest answer handled here.
                                     m_sessionId = AccountSupport::sessionIdOf(envelope);
                                 })));
}

void PVForgetPassWd::nextBtnListern(QAbstractButton*) {
    const QString phone = m_phoneTfd->text();
    const QString password = m_firstPasswdOutlet->text();
    const QString repeated = m_sureNewPasswdOutlet->text();
    QString refusal;
    // The first failed check decides the message. Example: a phone of 10 characters together with
    // two different passwords reports only the phone. Both password fields are validated before
    // they are compared, so a mismatch is reported only for two valid entries.
    if (phone.size() != kPhoneLength)
        refusal = kBadPhone;
    else if (PVValidatieTool::isBlank(m_bindingCodeText->text()))
        refusal = QStringLiteral("请输入验证码");
    else if (!PVValidatieTool::validatePassword(password) || !PVValidatieTool::validatePassword(repeated))
        refusal = kBadPassword;
    else if (password != repeated)
        refusal = QStringLiteral("两次密码输入不一致，请重新输入！");
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }

    // Stops a second submit while this one is under way; the wrapper around the answer below turns
    // the button on again.
    m_nextBtn->setEnabled(false);
    static const AccountReply::Rules rules;
    // The phone is captured by value, so the account stored on success is the number that was
    // submitted, even if the field is edited during the wait.
    const UserAPI::Block answer = AccountReply::completion(this, rules, [this, phone](const QVariantMap&) {
        ProgressHUD::showSuccess(QStringLiteral("密码修改成功!"), 1.0);
        // The login page, the root, shows the phone as the account.
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // Written before the pop, so the login page finds the new account name when it comes back.
        defaults->setObject(phone, UserDefaultsKeys::UserName);
        defaults->synchronize();
        if (NavigationController* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
    });
    const QPointer<PVForgetPassWd> self(this);
    RequestIndicator::show(UserAPI::forgetPwdUpdateWithPhoneNume(
        phone, m_bindingCodeText->text(), EntityClass::md5HexDigest(password), m_sessionId,
        [self, answer](const QVariant& reply, const HttpError& error) {
            // Done ahead of the shared handling and for every outcome, so a refused or failed
            // submit can be tried again. The request may outlast the page, hence the guarded
            // pointer instead of this.
            if (self) self->m_nextBtn->setEnabled(true);
            answer(reply, error);
        }));
}
