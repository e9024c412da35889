/*
 * Registers an account by phone number and logs it in. getVerifyCode asks for an SMS code, and
 * codeSent keeps the session id that registerAccount later sends with the form. The reply passes
 * toldAccountExists first, which may answer it with an offer to log in; otherwise the common
 * completion runs and a success reaches registered. That stores the record and the login defaults
 * before it sets the login flag, posts the login and closes the pages. m_unansweredPhone links a
 * try without a clear result to the next one, and m_registered keeps the button off once an
 * account is logged in.
 */
#include "PVRegPhoneVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormBox.h"
#include "FormParts.h"
#include "PVUserProtocolVC.h"
#include "SmsCountdown.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpError.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/EntityClass.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>

namespace {
constexpr int kSexTag = 1; // the first (male) sex button
constexpr int kSexButtonWidth = 60;
constexpr int kMargin = 20;
const QColor kOtherSexTitle = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
const QColor kLinkColor(0xFF, 0x9C, 0x00);

// A box whose selected state only its action changes (a tap does not toggle it by itself).
class SelectButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // QAbstractButton calls this on a click before it emits clicked. Left empty, it lets checkBox
    // see the old state and flip it once; with the default toggle the two flips would cancel out
    // and the tick would never change.
    void nextCheckState() override {}
};

void setTitleColor(QPushButton* button, const QColor& color) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

// The tag is what choseSex reads to tell the two buttons apart. Without a focus policy, a tap
// leaves the keyboard focus in the text field.
QPushButton* sexButton(const QString& title, const QString& name, int tag, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(14));
    Tag::set(button, tag);
    return button;
}

// Every failure and refusal is the error indicator, a refusal without message "出错了！请稍后再试！".
const AccountReply::Rules& replyRules() {
    // One static set serves both the code request and the registration, so the returned reference
    // stays valid after the call.
    static const AccountReply::Rules rules{.refusalText = AccountSupport::kTryLaterError};
    return rules;
}

// Counting microseconds and dividing by 1000.0 keeps the fraction of a millisecond, which
// userNameAt then cuts off.
double millisecondsNow() {
    using namespace std::chrono;
    return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}
} // namespace

PVRegPhoneVC::PVRegPhoneVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVRegPhoneVC::~PVRegPhoneVC() = default;

void PVRegPhoneVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, FormParts::kPageColor);
    m_baseScrollView = new ScrollView(view);
    m_baseScrollView->setObjectName(QStringLiteral("baseScrollView"));
    QWidget* content = m_baseScrollView->contentView();

    m_fields = new FormBox(content);
    m_phoneTfd = m_fields->addRow(QStringLiteral("手机号"), QStringLiteral("phoneTfd"),
                                  QStringLiteral("请输入手机号码"));
    m_verifyCodeTfd = m_fields->addRow(QStringLiteral("验证码"), QStringLiteral("verifyCodeTfd"),
                                       QStringLiteral("请输入验证码"));
    m_sendMsgBtn = FormParts::sendCodeButton(m_fields);
    m_fields->setAccessory(m_verifyCodeTfd, m_sendMsgBtn);
    m_pwdTfd = m_fields->addRow(QStringLiteral("密码"), QStringLiteral("pwdTfd"),
                                QStringLiteral("6-16位数字或字母"), true);

    m_sexBox = new FormBox(content);
    auto* sexTitle = new QLabel(QStringLiteral("性别"), m_sexBox);
    sexTitle->setObjectName(QStringLiteral("sexTitle"));
    sexTitle->setFont(Font::systemFontOfSize(15));
    m_btnSexOne = sexButton(QStringLiteral("男"), QStringLiteral("btnSexOne"), kSexTag, m_sexBox);
    m_btnSexTwo = sexButton(QStringLiteral("女"), QStringLiteral("btnSexTwo"), kSexTag + 1, m_sexBox);

    m_checkboxBtn = new SelectButton(content);
    m_checkboxBtn->setObjectName(QStringLiteral("checkboxBtn"));
    // QAbstractButton ignores setChecked on a button that is not checkable, so this has to come
    // before any tick is set.
    m_checkboxBtn->setCheckable(true);
    m_checkboxBtn->setFocusPolicy(Qt::NoFocus);
    auto* agree = new QLabel(QStringLiteral("我已阅读并同意"), content);
    agree->setFont(Font::systemFontOfSize(13));
    m_agreeLabel = agree;
    m_protocolBtn = new QPushButton(QStringLiteral("《用户协议》"), content);
    m_protocolBtn->setObjectName(QStringLiteral("protocolBtn"));
    m_protocolBtn->setFlat(true);
    m_protocolBtn->setFocusPolicy(Qt::NoFocus);
    m_protocolBtn->setFont(Font::systemFontOfSize(13));
    m_protocolBtn->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: "
                                                "transparent; text-align: left; }")
                                     .arg(kLinkColor.name()));

    m_regisAndLogBtn =
        FormParts::mainButton(content, QStringLiteral("注册并登录"), QStringLiteral("regisAndLogBtn"));
    // The view is set before the first layout, because layoutContent works on viewIfLoaded and
    // returns without placing anything when there is no page.
    setView(view);
    layoutContent();
}

// Stacks the rows from the top with y as the running offset, and runs again at each resize of the
// page. The widgets it places are made in loadView, and apart from the scroll view they are used
// without a null check.
void PVRegPhoneVC::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_baseScrollView) return;
    const int width = page->width();
    m_baseScrollView->setGeometry(page->rect());
    int y = 10;
    m_fields->setGeometry(0, y, width, m_fields->preferredHeight());
    y += m_fields->preferredHeight() + 10;
    m_sexBox->setGeometry(0, y, width, FormBox::kRowHeight);
    // The title has no member of its own and is found by object name. The name must stay the one
    // given in loadView, since the result is used unchecked.
    m_sexBox->findChild<QLabel*>(QStringLiteral("sexTitle"))->setGeometry(15, 0, 80, FormBox::kRowHeight);
    m_btnSexOne->setGeometry(100, 10, kSexButtonWidth, FormBox::kRowHeight - 20);
    m_btnSexTwo->setGeometry(100 + kSexButtonWidth + 15, 10, kSexButtonWidth, FormBox::kRowHeight - 20);
    y += FormBox::kRowHeight + 16;
    // The row runs from left to right: the box at 20, the label at 20 + 24 = 44, the link at 44 +
    // 92 = 136. The texts are 24 high and the box 18, so starting them 3 higher centres them on
    // the box.
    m_checkboxBtn->setGeometry(kMargin, y, 18, 18);
    m_agreeLabel->setGeometry(kMargin + 24, y - 3, 92, 24);
    m_protocolBtn->setGeometry(kMargin + 24 + 92, y - 3, 100, 24);
    y += 18 + 24;
    m_regisAndLogBtn->setGeometry(kMargin, y, width - 2 * kMargin, 40);
    y += 40 + kMargin;
    // By now y includes the button's 40 and a margin of 20 below it, so the content height lets
    // the button scroll fully into view.
    m_baseScrollView->setContentSize(QSizeF(width, y));
}

void PVRegPhoneVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    // In this order: the first sex, the box ticked, "0", the title, then the box's look.
    choseSex(m_btnSexOne);
    m_checkboxBtn->setChecked(true);
    m_sexStr = QStringLiteral("0");
    setTitle(QStringLiteral("注册"));
    m_checkboxBtn->setChecked(true);
    Bootstrap::setBackgroundImage(m_checkboxBtn, Image::named(kAgreedImage), Bootstrap::StateSelected);
    Bootstrap::setBackgroundImage(m_checkboxBtn, Image::named(kNotAgreedImage), Bootstrap::StateNormal);
    Bootstrap::addDefaultStyleWithHighlighted(m_sendMsgBtn, false, 4, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    Bootstrap::addDefaultStyleWithHighlighted(m_regisAndLogBtn, true, 18);

    // The countdown drives the send button and has the page as its parent. getVerifyCode, codeSent
    // and timerUpdate use it unchecked, so they need viewDidLoad to have run.
    m_countdown = new SmsCountdown(m_sendMsgBtn, this);
    TextChangeFilter::install(m_phoneTfd, [this](QLineEdit* field, const TextChangeFilter::Change& change) {
        return textFieldShouldChangeCharactersInRange(field, change);
    });
    for (QLineEdit* field : {m_phoneTfd.data(), m_verifyCodeTfd.data(), m_pwdTfd.data()})
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    connect(m_sendMsgBtn, &QPushButton::clicked, this, [this] { getVerifyCode(m_sendMsgBtn); });
    connect(m_regisAndLogBtn, &QPushButton::clicked, this, [this] { regFinal(m_regisAndLogBtn); });
    // The signal is clicked and not toggled: checkBox itself calls setChecked, which emits
    // toggled, so a toggled connection would call it again.
    connect(m_checkboxBtn, &QPushButton::clicked, this, [this] { checkBox(m_checkboxBtn); });
    connect(m_protocolBtn, &QPushButton::clicked, this, [this] { toProtocol(m_protocolBtn); });
    for (QPushButton* sex : {m_btnSexOne.data(), m_btnSexTwo.data()})
        connect(sex, &QPushButton::clicked, this, [this, sex] { choseSex(sex); });
    // The page is a controller and not the widget, so it learns of the view's resizes through this
    // filter.
    view()->installEventFilter(this);
}

void PVRegPhoneVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The manager is shared, so viewWillDisappear turns it off again; the two calls must stay
    // paired.
    KeyboardManager::shared()->setEnabled(true);
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
}

void PVRegPhoneVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
}

bool PVRegPhoneVC::eventFilter(QObject* watched, QEvent* event) {
    // The resize is used here but not consumed: the event still goes to the base class, whose
    // answer decides whether the view gets it.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

// --- the form's controls ---

void PVRegPhoneVC::choseSex(QAbstractButton* sender) {
    // Tag 1 gives "0" and the other button, tag 2, gives "1", the value sent with the
    // registration. The loop then restyles both buttons, so the earlier choice loses its look in
    // the same call.
    m_sexStr = Tag::of(sender) == kSexTag ? QStringLiteral("0") : QStringLiteral("1");
    for (QPushButton* button : {m_btnSexOne.data(), m_btnSexTwo.data()}) {
        const bool chosen = button == sender;
        Bootstrap::setBackgroundImage(button, Image::named(chosen ? kChosenSexImage : kOtherSexImage),
                                      Bootstrap::StateNormal);
        setTitleColor(button, chosen ? QColor(Qt::white) : kOtherSexTitle);
    }
}

void PVRegPhoneVC::checkBox(QAbstractButton* sender) {
    sender->setChecked(!sender->isChecked());
}

void PVRegPhoneVC::toProtocol(QAbstractButton*) {
    if (NavigationController* nav = navigationController())
        nav->pushViewController(new PVUserProtocolVC, true);
}

// With 11 characters before the caret and nothing selected, location is 11 and length 0, and the
// change is refused. An insertion at location 3, or a replacement of selected text, passes.
bool PVRegPhoneVC::textFieldShouldChangeCharactersInRange(QLineEdit* textField,
                                                          const TextChangeFilter::Change& change) {
    // Typing a twelfth character at the end is refused; every other change is the person's own.
    return !(textField == m_phoneTfd && change.location == kPhoneLength && change.length == 0);
}

bool PVRegPhoneVC::textFieldShouldReturn(QLineEdit*) {
    AccountSupport::endEditing();
    return true;
}

bool PVRegPhoneVC::validatePassword(const QString& password) {
    return PVValidatieTool::validatePassword(password);
}

// For 1712345678901.234 the text is "1712345678901.234000"; skipping 3 characters and taking 10
// gives "2345678901", so the name is "a2345678901". With a 13-digit clock the slice ends right
// before the decimal point.
QString PVRegPhoneVC::userNameAt(double millisecondsSince1970) {
    return QStringLiteral("a") + QString::asprintf("%f", millisecondsSince1970).mid(3, 10);
}

int PVRegPhoneVC::timeSecond() const {
    // Until viewDidLoad has made the countdown, the answer is 0.
    return m_countdown ? m_countdown->countdown() : 0;
}

// --- the SMS code ---

void PVRegPhoneVC::getVerifyCode(QAbstractButton*) {
    // A phone that fails the check gets an alert and no request goes out, so a countdown already
    // running is left as it is.
    if (!PVValidatieTool::isPhone(m_phoneTfd->text())) {
        AccountSupport::showAlert(this, QStringLiteral("消息"), QStringLiteral("请输入正确的手机号码"));
        return;
    }
    const UserAPI::Block answer = AccountReply::completion(
        this, replyRules(), [this](const QVariantMap& envelope) { codeSent(envelope); });
    const QPointer<PVRegPhoneVC> self(this);
    RequestIndicator::show(UserAPI::sendMsgCodeWith(
        m_phoneTfd->text(), QStringLiteral("0"),
        [self, answer](const QVariant& reply, const HttpError& error) {
            // A code sent a moment ago: the button may ask again at once.
            if (self && !error.isError() &&
                AccountSupport::replyMessage(reply.toMap()) == kCodeAlreadySentText) {
                self->m_countdown->stop();
                self->m_sendMsgBtn->setEnabled(true);
            }
            // The common handling runs in the case above too; that branch just frees the button
            // and does not replace the message.
            answer(reply, error);
        }));
}

// Each code sent replaces the session id, so the registration carries the one of the latest code.
// Before the first code it is an invalid QVariant, and registerAccount passes it on unchecked.
void PVRegPhoneVC::codeSent(const QVariantMap& envelope) {
    m_countdown->codeSent(envelope);
    m_sessionId = AccountSupport::sessionIdOf(envelope);
}

void PVRegPhoneVC::timerUpdate() {
    m_countdown->timerUpdate();
}

// --- registering ---

void PVRegPhoneVC::regFinal(QAbstractButton*) {
    registerAccount();
}

// The button goes off before anything else, so a second tap cannot start a second request. A
// refusal turns it on again at once, a sent request when its reply comes. The checks form one
// else-if chain, so a form with several gaps is told the first: phone, code, agreement, then
// password.
void PVRegPhoneVC::registerAccount() {
    m_regisAndLogBtn->setEnabled(false);
    const QString phone = m_phoneTfd->text();
    QString refusal;
    if (!PVValidatieTool::isPhone(phone))
        refusal = QStringLiteral("请输入正确的手机号码！");
    else if (PVValidatieTool::isBlank(m_verifyCodeTfd->text()))
        refusal = QStringLiteral("请输入验证码！");
    else if (!m_checkboxBtn->isChecked())
        refusal = QStringLiteral("请先同意试用条款和隐私政策");
    else if (!validatePassword(m_pwdTfd->text()))
        refusal = QStringLiteral("请输入6-16数字或字母作为密码");
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        m_regisAndLogBtn->setEnabled(true);
        return;
    }

    // The device id made for this registration: the request carries it and the app keeps it.
    const QString deviceId = EntityClass::md5HexDigest(phone + Foundation::microsecondTimestamp());
    // The id is captured by value, so the one stored after a success is the very one the request
    // carried.
    const UserAPI::Block answer =
        AccountReply::completion(this, replyRules(), [this, deviceId](const QVariantMap& envelope) {
            registered(envelope, deviceId);
        });
    const QPointer<PVRegPhoneVC> self(this);
    RequestIndicator::show(
        UserAPI::registerUserWith(userNameAt(millisecondsNow()), EntityClass::md5HexDigest(m_pwdTfd->text()),
                                  phone, m_verifyCodeTfd->text(), m_sessionId, m_sexStr, deviceId,
                                  [self, answer, phone](const QVariant& reply, const HttpError& error) {
                                      // toldAccountExists is asked first because it also notes the
                                      // phone of a failed request. When it returns true its alert
                                      // has answered the reply and the common handling is skipped.
                                      // If the page is gone, answer still gets the reply. The
                                      // button test comes last, since registered sets m_registered
                                      // while answer runs.
                                      if (!self || !self->toldAccountExists(phone, reply, error))
                                          answer(reply, error);
                                      // Registered, the page is closing: the button stays off.
                                      if (self && !self->m_registered)
                                          self->m_regisAndLogBtn->setEnabled(true);
                                  }));
}

// Suppose a try with phone A ends in an error: A is noted, false is returned and the usual error
// handling follows. If the next try with A is refused as taken, the alert appears and the result
// is true. The same refusal for a phone B is handled as a plain refusal, as no earlier try with B
// can explain it.
bool PVRegPhoneVC::toldAccountExists(const QString& phone, const QVariant& reply, const HttpError& error) {
    if (error.isError()) {
        // The server may have made the account all the same.
        m_unansweredPhone = phone;
        return false;
    }
    if (phone != m_unansweredPhone || ReplyEnvelope::code(reply) == ReplyEnvelope::Success ||
        ReplyEnvelope::message(reply) != kPhoneTakenText)
        return false;
    // The caller skips the common completion for this reply, so the progress indicator has to be
    // taken down here.
    ProgressHUD::dismiss(this);
    const QPointer<PVRegPhoneVC> self(this);
    UIAlertTool::shared()->showAlertView(
        this, AccountSupport::kAlertTitle, kAccountExistsText, QStringLiteral("取消"), kToLoginTitle,
        [self, phone] {
            // The login page, the root, shows the phone as the account.
            UserDefaults* defaults = UserDefaults::standardUserDefaults();
            // The phone is stored before the pop, so the login page can find it when it comes
            // back. This needs nothing of the page and happens even if the page has gone; the pop
            // alone depends on self.
            defaults->setObject(phone, UserDefaultsKeys::UserName);
            defaults->synchronize();
            if (self && self->navigationController())
                self->navigationController()->popToRootViewControllerAnimated(true);
        },
        {});
    return true;
}

std::optional<QVariantMap> PVRegPhoneVC::accountRecordOf(const QVariantMap& envelope,
                                                         const QString& passwordHash) {
    const QVariant result = envelope.value(ReplyEnvelope::Result);
    // A missing result, a string or a list ends here. An empty map still passes and yields a
    // record that holds just "pwd".
    if (result.typeId() != QMetaType::QVariantMap) return std::nullopt;
    QVariantMap record = result.toMap();
    // insert replaces a "pwd" the server may have sent, so the record holds the hash given by the
    // caller.
    record.insert(QStringLiteral("pwd"), passwordHash);
    return record;
}

bool PVRegPhoneVC::keepAccount(const QVariantMap& record, const QString& phone, const QString& deviceId) {
    // The record comes first: if it cannot be saved, the method leaves before the defaults are
    // touched, and isLogin is not set for an account without a record.
    if (!UserInfoHelper::share()->saveUserInfoWith(record)) return false;
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // The four values are written together and synchronized once after the last.
    defaults->setBool(true, UserDefaultsKeys::HasAutoLogin302);
    defaults->setBool(true, UserDefaultsKeys::IsLogin);
    defaults->setObject(deviceId, UserDefaultsKeys::UserImei);
    defaults->setObject(phone, UserDefaultsKeys::UserName);
    defaults->synchronize();
    return true;
}

bool PVRegPhoneVC::hasBoundHouse(const QVariantMap& record) {
    return !Values::list(record, "bind").isEmpty();
}

// The order matters: the record and defaults are stored first, then the login is announced, then
// the pages close. A failure returns early with m_registered still false, so the request's handler
// turns the button on again.
void PVRegPhoneVC::registered(const QVariantMap& envelope, const QString& deviceId) {
    const QString phone = m_phoneTfd->text();
    const std::optional<QVariantMap> record =
        accountRecordOf(envelope, EntityClass::md5HexDigest(m_pwdTfd->text()));
    // Without the account's record there is nothing to log in with, and one that cannot be kept
    // would log nobody in: told, nothing stored.
    if (!record || !keepAccount(*record, phone, deviceId)) {
        ProgressHUD::showError(AccountSupport::kTryLaterError, 1.0);
        // The account may exist all the same: a next try that is refused for it offers the login.
        m_unansweredPhone = phone;
        return;
    }
    ProgressHUD::showSuccess(QStringLiteral("注册成功！"), 1.0);
    // Set before control returns to the request's handler, which reads it to decide whether the
    // button stays off.
    m_registered = true;

    // The flag is set before the post, so an observer of LoginOk finds the flag, the defaults and
    // the record in place.
    getAppDelegate()->setLoginFlag(true);
    NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);

    // The user name comes from the stored record, so this has to follow keepAccount; read earlier,
    // it could not be the new account's.
    const QString alias = QStringLiteral("A_") + UserInfoHelper::share()->getUserName();
    getAppDelegate()->updatePush({alias}, alias);

    if (hasBoundHouse(*record)) {
        dismissViewControllerAnimated(false);
        return;
    }
    // A new resident without a house: the first tab, which opens the binding flow.
    dismissViewControllerAnimated(true, [] {
        // Both posts wait for the end of the dismissal, and the lambda captures nothing, so it
        // does not need the page to be alive. The tab is chosen first, so that it is in front when
        // RegistOK starts the binding flow.
        NotificationCenter* center = NotificationCenter::defaultCenter();
        center->post(NotificationNames::TabbarSeletedButton, 0);
        center->post(NotificationNames::RegistOK);
    });
}
