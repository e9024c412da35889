/*
 * Runs the change of a password from the form to the logout. A tap enters done(), which has the
 * server check the current password; only a success of that check reaches changePassword(), which
 * compares the new pair, takes the gate and sends the change. A success leads through changed() to
 * loginOut(). The gate calls readAgain() when the outcome has to be read from the server, and that
 * read relies on m_sentPassword, so the digest must be stored before the change is sent.
 */
#include "PVResurePwdVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormBox.h"
#include "FormParts.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpError.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/EntityClass.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLineEdit>
#include <QPushButton>

PVResurePwdVC::PVResurePwdVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVResurePwdVC::~PVResurePwdVC() = default;

void PVResurePwdVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, QColor(0xF8, 0xF8, 0xF8));
    auto* fields = new FormBox(view);
    m_oldPwdTfd = fields->addRow(QStringLiteral("当前密码"), QStringLiteral("oldPwdTfd"),
                                 QStringLiteral("请输入当前密码"), true);
    m_pwdTfd = fields->addRow(QStringLiteral("新密码"), QStringLiteral("pwdTfd"),
                              QStringLiteral("6-16位数字或字母"), true);
    m_resurePwdTfd = fields->addRow(QStringLiteral("确认密码"), QStringLiteral("resurePwdTfd"),
                                    QStringLiteral("请再次输入新密码"), true);
    // The box takes the full width and as much height as its rows ask for; the button is placed
    // from its geometry, so this line has to come first.
    fields->setGeometry(0, 10, view->width(), fields->preferredHeight());
    m_sureBtn = FormParts::mainButton(view, QStringLiteral("确定"), QStringLiteral("sureBtn"));
    // QRect::bottom() is top + height − 1, so 31 leaves a gap of 30: a box 150 high starting at 10
    // has bottom() 159, ends at 160, and the button starts at 190.
    m_sureBtn->setGeometry(20, fields->geometry().bottom() + 31, view->width() - 40, 40);
    setView(view);
}

void PVResurePwdVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    Layer* layer = Layer::of(m_sureBtn);
    // Half of the button's height of 40, which makes its ends semicircles; change both together.
    layer->setCornerRadius(20);
    layer->setMasksToBounds(true);
    setTitle(QStringLiteral("修改密码"));
    // One filter serves the three fields and ignores which of them is edited, so the same limit
    // holds for each.
    for (QLineEdit* field : {m_oldPwdTfd.data(), m_pwdTfd.data(), m_resurePwdTfd.data()}) {
        TextChangeFilter::install(field, [this](QLineEdit* edited, const TextChangeFilter::Change& change) {
            return textFieldShouldChangeCharactersInRange(edited, change);
        });
    }
    connect(m_sureBtn, &QPushButton::clicked, this, [this] { done(m_sureBtn); });
    // done() and changePassword() use m_gate without a null check, so it is made here, before a
    // tap can arrive.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
}

bool PVResurePwdVC::textFieldShouldChangeCharactersInRange(QLineEdit*,
                                                           const TextChangeFilter::Change& change) {
    // A deletion has an empty replacement and passes before the length is looked at, so a full
    // field can still be shortened.
    if (change.replacement.isEmpty()) return true;
    return change.text.size() < kMaxLength;
}

// Checks the form of the current and the new password locally before asking the server. The
// repeated password is not looked at until changePassword(), after the server has confirmed the
// current one.
void PVResurePwdVC::done(QAbstractButton*) {
    m_oldPwdTfd->clearFocus();
    if (!PVValidatieTool::validatePassword(m_oldPwdTfd->text()) ||
        !PVValidatieTool::validatePassword(m_pwdTfd->text())) {
        StatusMessage::show(QStringLiteral("请输入6-16数字或字母密码"));
        return;
    }
    // After a change that did not end in a success, the tap waits for the password read again.
    if (!m_gate->stateKnown()) return;
    // Every refusal but 400 means the password did not match.
    static const QString kWrongPassword = QStringLiteral("当前密码错误");
    // refusalWording drops the text it is handed and returns the fixed sentence. The string is
    // static, so the lambda needs no capture and the rules can outlive this call.
    static const AccountReply::Rules rules{.loginTakenOver = true,
                                           .refusalText = kWrongPassword,
                                           .refusalWording = [](const QString&) { return kWrongPassword; }};
    // This check is not wrapped in endingAct(): the gate is entered by changePassword(), so a
    // failed check leaves no change in doubt.
    RequestIndicator::show(UserAPI::checkNowPasswordWithUserId(
        UserInfoHelper::share()->getUserId(), EntityClass::md5HexDigest(m_oldPwdTfd->text()),
        AccountReply::completion(this, rules, [this](const QVariantMap&) { changePassword(); })));
}

// Runs when the check's reply arrives and reads the fields as they stand then, not as they were at
// the tap, so emptiness and length are tested here as well.
void PVResurePwdVC::changePassword() {
    m_resurePwdTfd->clearFocus();
    m_pwdTfd->clearFocus();
    const QString password = m_pwdTfd->text();
    const QString repeated = m_resurePwdTfd->text();
    const auto fits = [](const QString& text) { return text.size() >= 6 && text.size() <= kMaxLength; };
    // The first test that fails picks the message: a new password of 5 characters with a repeated
    // one of 6 is reported as a mismatch, not as a wrong length. Both bounds count as valid, 6 and
    // 16.
    QString refusal;
    if (m_oldPwdTfd->text().isEmpty())
        refusal = QStringLiteral("请输入原密码");
    else if (password != repeated)
        refusal = QStringLiteral("两次密码输入不一致");
    else if (!fits(password) || !fits(repeated))
        refusal = QStringLiteral("密码长度应为6～16个字符");
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    // (The gate's busy indicator takes the check's place while it reads.)
    if (!m_gate->begin()) return;
    static const AccountReply::Rules rules{.loginTakenOver = true,
                                           .refusalText = QStringLiteral("出错了，请稍后再试！")};
    // Kept in a member because readAgain() may need it after the field's text has changed.
    m_sentPassword = EntityClass::md5HexDigest(password);
    RequestIndicator::show(UserAPI::userChangePwdWithOld(
        EntityClass::md5HexDigest(m_oldPwdTfd->text()), m_sentPassword,
        AccountReply::endingAct(
            m_gate, AccountReply::completion(this, rules, [this](const QVariantMap&) { changed(); }))));
}

// Reached from a successful change and from a read that finds the new password in place. The
// logout starts after 0.2, before the 1.0 given to the message is over.
void PVResurePwdVC::changed() {
    ProgressHUD::showSuccess(QStringLiteral("密码修改成功，请重新登录"), 1.0);
    Timer::after(kLogoutDelay, this, [this] { loginOut(); });
}

void PVResurePwdVC::readAgain(ActGate::Settled settled) {
    const QPointer<PVResurePwdVC> self(this);
    // The reply can come after the page is destroyed, so the lambda holds a QPointer and stops
    // when it is null.
    const auto checked = [self, settled](const QVariant& reply, const HttpError& error) {
        if (!self) return;
        // A transport error becomes -1. That and a login taken over say nothing about the
        // password, so they settle as not known; Success settles as known and goes on to
        // changed(), while another code settles as known and leaves the form for a new try.
        const int code = error ? -1 : ReplyEnvelope::code(reply);
        if (code == ReplyEnvelope::LoginTakenOver) UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
        // Any other answer of the server's says whether the password is the new one.
        settled(code != -1 && code != ReplyEnvelope::LoginTakenOver);
        if (code == ReplyEnvelope::Success) self->changed();
    };
    // m_sentPassword is already a digest and must not be hashed again.
    UserAPI::checkNowPasswordWithUserId(UserInfoHelper::share()->getUserId(), m_sentPassword, checked);
}

// The login flag is cleared and written out before LoginOut is posted, so an observer that reads
// the default finds the user logged out. This happens even when the login scene cannot be made;
// only the presentation is skipped then.
void PVResurePwdVC::loginOut() {
    ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi);
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(false, UserDefaultsKeys::IsLogin);
    defaults->synchronize();
    NotificationCenter::defaultCenter()->post(NotificationNames::LoginOut);
    if (!login) return;
    const QPointer<PVResurePwdVC> self(this);
    presentViewController(login, true, [self] {
        // The settings pages are gone when the login pages close.
        if (self && self->navigationController())
            self->navigationController()->popToRootViewControllerAnimated(true);
    });
}
