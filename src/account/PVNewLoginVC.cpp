/*
 * Builds the login form in code, checks what is typed, sends it, and on an accepted reply stores
 * the login and closes the pages. loadView creates the widgets, viewDidLoad wires them, and
 * layoutContent places them again whenever the view is resized or its top offsets change. A tap on
 * the login button runs login, which either shows a refusal or sends one of two requests; both
 * replies come back through loginResultWith, and an accepted one goes on to loggedIn. The order of
 * steps in loggedIn matters: the user record is saved first, the defaults and the current house
 * follow, and the notifications go out only when those are in place.
 */
#include "PVNewLoginVC.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "door/PVSavePhoneNumHelper.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/BasePageSupport.h"
#include "shell/PVAppDelegate.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/EntityClass.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

namespace {
const QColor kSecondaryText(0x99, 0x99, 0x99);
constexpr int kLogoSize = 88;
constexpr int kFieldWidth = 300;
constexpr int kFieldBoxHeight = 44;
// Stands between the two field boxes and is added once more after the second, so the login button
// sits 32 below the password box.
constexpr int kFieldGap = 16;
constexpr int kFieldInset = 20;
constexpr int kLoginButtonHeight = 40;
constexpr int kSideMargin = 20;

// NoFocus keeps a tap on a link from taking the keyboard focus away from the field being edited.
QPushButton* makeLinkButton(const QString& title, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(14));
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(153,153,153); border: none; "
                                         "background: transparent; }"));
    return button;
}

// A button that takes no touches lets them through to the page, as the phone's buttons do with
// their touch handling off; its look stays.
void setTouchesEnabled(QWidget* button, bool enabled) {
    if (button) button->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}
} // namespace

PVNewLoginVC::PVNewLoginVC(QObject* parent)
    : PVBaseViewController(parent) {
    setTitle(QStringLiteral("登录"));
}

PVNewLoginVC::~PVNewLoginVC() = default;

// Wraps a field in a named box with a background picture behind it. The box takes ownership of the
// field, which loadView creates without a parent. The tag on the background is what layoutContent
// and textFieldShouldBeginEditing use to find it again, so a box made without it would break both.
QWidget* PVNewLoginVC::makeFieldBox(QWidget* parent, const QString& name, QLineEdit* field) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* background = new QLabel(box);
    background->setObjectName(name + QStringLiteral("Background"));
    Tag::set(background, kFieldBackgroundTag);
    background->setScaledContents(true);
    background->setPixmap(Image::named(kDefaultFieldImage));
    field->setParent(box);
    field->setFrame(false);
    field->setFocusPolicy(Qt::ClickFocus); // editing begins with a tap
    field->setFont(Font::systemFontOfSize(15));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    // The background label is stretched over the whole box, so the field has to lie above it to be
    // seen and tapped.
    field->raise();
    return box;
}

void PVNewLoginVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, Qt::white);

    m_notLoginButton = makeLinkButton(QStringLiteral("跳过"), QStringLiteral("notLoginButton"), view);

    m_loginLogo = new QLabel(view);
    m_loginLogo->setObjectName(QStringLiteral("loginLogo"));
    m_loginLogo->setScaledContents(true);
    m_loginLogo->setPixmap(Image::named(kLogoImage));

    // Has no parent yet; makeFieldBox puts it into its box, and the box belongs to the page's
    // view.
    m_userNameTfd = new QLineEdit;
    m_userNameTfd->setObjectName(QStringLiteral("userNameTfd"));
    m_userNameTfd->setPlaceholderText(QStringLiteral("手机号/用户名"));
    m_accountView = makeFieldBox(view, QStringLiteral("accountView"), m_userNameTfd);

    m_pwdTfd = new QLineEdit;
    m_pwdTfd->setObjectName(QStringLiteral("pwdTfd"));
    m_pwdTfd->setPlaceholderText(QStringLiteral("密码"));
    m_pwdTfd->setEchoMode(QLineEdit::Password);
    m_pwdView = makeFieldBox(view, QStringLiteral("pwdView"), m_pwdTfd);

    m_loginBtn = new QPushButton(QStringLiteral("登录"), view);
    m_loginBtn->setObjectName(QStringLiteral("loginBtn"));
    m_loginBtn->setFocusPolicy(Qt::NoFocus);
    m_loginBtn->setFont(Font::systemFontOfSize(17));
    QPalette palette = m_loginBtn->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    m_loginBtn->setPalette(palette);
    Layer::of(m_loginBtn)->setBackgroundColor(AccountLook::kAccent);

    m_forgotPwdBtn = makeLinkButton(QStringLiteral("忘记密码？"), QStringLiteral("forgotPwdBtn"), view);
    m_regisBtn = makeLinkButton(QStringLiteral("注册账号"), QStringLiteral("regisBtn"), view);

    // Must come before layoutContent, which asks viewIfLoaded() for the page and does nothing
    // while there is none. All the controls have to exist by then too.
    setView(view);
    layoutContent();
}

// Places every control from the page's width and the two top offsets, working downwards with y.
// With a width of 375 and the default offsets 60 and 50, the account box is at 60 + 88 + 50 = 198,
// the password box at 258, the login button at 334 and the two links at 386.
void PVNewLoginVC::layoutContent() {
    QWidget* page = viewIfLoaded();
    // The logo stands for all the controls here: loadView creates the others before the first
    // call, so only the logo is tested.
    if (!page || !m_loginLogo) return;
    const int width = page->width();
    // Fields are 300 wide where that leaves a margin of 20 on both sides, and shrink on narrower
    // pages. A width of 375 gives 300 with left at 37; a width of 320 gives 280 with left at 20.
    const int fieldWidth = std::min(kFieldWidth, width - 2 * kSideMargin);
    const int left = (width - fieldWidth) / 2;

    m_notLoginButton->setGeometry(width - 15 - 70, 28, 70, 30);
    m_loginLogo->setGeometry((width - kLogoSize) / 2, m_loginImgTopLocation, kLogoSize, kLogoSize);

    int y = m_loginImgTopLocation + kLogoSize + m_accountViewTopLocation;
    for (QWidget* box : {m_accountView.data(), m_pwdView.data()}) {
        box->setGeometry(left, y, fieldWidth, kFieldBoxHeight);
        Tag::find(box, kFieldBackgroundTag)->setGeometry(0, 0, fieldWidth, kFieldBoxHeight);
        y += kFieldBoxHeight + kFieldGap;
    }
    // The text is inset by 20 at both ends, so a 300 wide box holds a field of 260. The
    // coordinates are relative to the box, not to the page.
    m_userNameTfd->setGeometry(kFieldInset, 0, fieldWidth - 2 * kFieldInset, kFieldBoxHeight);
    m_pwdTfd->setGeometry(kFieldInset, 0, fieldWidth - 2 * kFieldInset, kFieldBoxHeight);

    y += kFieldGap;
    m_loginBtn->setGeometry(left, y, fieldWidth, kLoginButtonHeight);
    y += kLoginButtonHeight + 12;
    m_forgotPwdBtn->setGeometry(left, y, 100, 30);
    // Ends flush with the right edge of the fields, as the other link starts at their left edge.
    m_regisBtn->setGeometry(left + fieldWidth - 100, y, 100, 30);
}

void PVNewLoginVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_delegate = getAppDelegate();
    Bootstrap::addDefaultStyleWithHighlighted(m_loginBtn, true, 18);
    // The register and forgotten-password buttons take touches one at a time on the phone; a
    // mouse has one pointer, so nothing more is needed here.

    connect(m_loginBtn, &QPushButton::clicked, this, [this] { login(m_loginBtn); });
    connect(m_notLoginButton, &QPushButton::clicked, this, [this] { notLoginAction(m_notLoginButton); });
    // Touches are turned off before the push, so a second tap made while the next page slides in
    // finds a button that no longer reacts.
    connect(m_forgotPwdBtn, &QPushButton::clicked, this, [this] {
        forgotPwd(m_forgotPwdBtn);
        pushScene(AccountScenes::kForgotPassword);
    });
    connect(m_regisBtn, &QPushButton::clicked, this, [this] {
        registerUser(m_regisBtn);
        pushScene(AccountScenes::kRegister);
    });
    // The event filter reports focus changes, which drive the highlight; the return key arrives
    // separately as a signal.
    for (QLineEdit* field : {m_userNameTfd.data(), m_pwdTfd.data()}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, [this, field] { textFieldShouldReturn(field); });
    }
    // Lets eventFilter see the page's resizes and lay the controls out again.
    view()->installEventFilter(this);
}

void PVNewLoginVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Wider screens move the logo to 90 and the gap below it to 100, which puts the account box at
    // 90 + 88 + 100 = 278. The offsets are members, so later resizes keep them.
    if (Screen::width() > 375) {
        m_accountViewTopLocation = kWideAccountViewTop;
        m_loginImgTopLocation = kWideLoginImgTop;
        layoutContent();
    }
    // Switched on only while this page shows; viewWillDisappear switches it off again.
    KeyboardManager::shared()->setEnabled(true);
    // Each appearance puts back the account stored by the last login and empties the password, so
    // anything typed before going to another page and returning is replaced.
    m_userNameTfd->setText(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::UserName));
    m_pwdTfd->setText(QString());
    // Undoes what forgotPwd and registerUser did before their pages were pushed; without this the
    // links would stay dead after coming back.
    for (QWidget* button : {m_regisBtn.data(), m_forgotPwdBtn.data(), m_notLoginButton.data()})
        setTouchesEnabled(button, true);
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true);
}

void PVNewLoginVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated); // the busy indicator goes
    m_userNameTfd->clearFocus();
    m_pwdTfd->clearFocus();
    KeyboardManager::shared()->setEnabled(false);
}

// Only watches: the event is passed on to the base class in each case, so the field still gets its
// focus and the view its resize. The cast holds because the watched object has just been compared
// with the two fields.
bool PVNewLoginVC::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == m_userNameTfd || watched == m_pwdTfd))
        textFieldShouldBeginEditing(static_cast<QLineEdit*>(watched));
    else if (watched == viewIfLoaded() && event->type() == QEvent::Resize)
        layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

// Moves the highlight to the tapped field. If the account field is entered first, its background
// turns selected; entering the password field then selects that one and resets the account's.
// Entering the same field again changes nothing, and losing focus leaves the highlight where it
// was.
bool PVNewLoginVC::textFieldShouldBeginEditing(QLineEdit* textField) {
    QWidget* container = textField ? textField->parentWidget() : nullptr;
    auto* background = container ? qobject_cast<QLabel*>(Tag::find(container, kFieldBackgroundTag)) : nullptr;
    if (background && background != m_lastImageView) {
        background->setPixmap(Image::named(kSelectedFieldImage));
        if (m_lastImageView) m_lastImageView->setPixmap(Image::named(kDefaultFieldImage));
        m_lastImageView = background;
    }
    return true;
}

// Return in the account field moves on to the password field, and the resulting focus event moves
// the highlight as well. Return in the password field just ends editing; it does not start the
// login.
bool PVNewLoginVC::textFieldShouldReturn(QLineEdit* textField) {
    if (!textField) return true;
    textField->clearFocus();
    // setFocus works whatever the focus policy is, so the click-only policy set in makeFieldBox
    // does not stop this step.
    if (textField == m_userNameTfd) m_pwdTfd->setFocus(Qt::OtherFocusReason);
    return true;
}

// Compares against ASCII ranges, so full-width digits, accented letters, spaces and signs such as
// "_" or "@" are refused. An empty account passes, which is why login handles empty input before
// it asks.
bool PVNewLoginVC::isValidAccount(const QString& account) {
    return std::all_of(account.cbegin(), account.cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
               (unit >= u'0' && unit <= u'9');
    });
}

// Compares code units with '0' to '9' instead of using QChar::isDigit, which would accept digits
// of other scripts too. "12345678901" counts as a phone number, while the ten digits "1234567890"
// are treated as a user name.
bool PVNewLoginVC::isPhoneAccount(const QString& account) {
    return account.size() == 11 &&
           std::all_of(account.cbegin(), account.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void PVNewLoginVC::login(QAbstractButton*) {
    const QString account = m_userNameTfd->text();
    const QString password = m_pwdTfd->text();
    QString refusal;
    // Exactly one of the three empty cases can apply, and the character check is reached only when
    // both fields are filled. A refusal left empty means the input may be sent.
    if (account.isEmpty() && !password.isEmpty())
        refusal = kNoAccountText;
    else if (!account.isEmpty() && password.isEmpty())
        refusal = kNoPasswordText;
    else if (account.isEmpty() && password.isEmpty())
        refusal = kNothingText;
    else if (!isValidAccount(account))
        refusal = kBadAccountText;
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }

    // A new device id for every login: the account followed by the time, to the microsecond.
    const QString uuid = EntityClass::md5HexDigest(account + Foundation::microsecondTimestamp());
    const QString passwordHash = EntityClass::md5HexDigest(password);
    // The reply may arrive after the page is gone; the guarded pointer then drops it and nothing
    // is stored. The device id is captured by value so that the one stored later is the one that
    // was sent.
    const QPointer<PVNewLoginVC> self(this);
    auto completion = [self, uuid](const QVariant& reply, const HttpError& error) {
        if (self) self->loginResultWith(reply, error, uuid);
    };
    // The account passed isValidAccount above, so whatever is not 11 digits goes out as a user
    // name. Both requests share the same completion.
    if (isPhoneAccount(account))
        RequestIndicator::show(UserAPI::loginNewWithPhone(account, passwordHash, uuid, completion));
    else
        RequestIndicator::show(UserAPI::loginNewWithUserName(account, passwordHash, uuid, completion));
}

void PVNewLoginVC::loginResultWith(const QVariant& reply, const HttpError& error, const QString& uuid) {
    // Every refusal is told with its message, code 400 too; one without a message only closes
    // the busy indicator.
    static const AccountReply::Rules rules{.refusalWithoutMsg = AccountReply::Tell::Nothing};
    // AccountReply::completion returns a handler, which is called at once with this reply;
    // loggedIn is handed to it as the step for an accepted envelope.
    AccountReply::completion(
        this, rules, [this, uuid](const QVariantMap& envelope) { loggedIn(envelope, uuid); })(reply, error);
}

void PVNewLoginVC::loggedIn(const QVariantMap& envelope, const QString& uuid) {
    ProgressHUD::dismiss(this);
    const QVariant result = envelope.value(ReplyEnvelope::Result);
    // A reply whose result is missing, null or not a map ends here: the busy indicator is gone,
    // the page stays and nothing has been stored.
    if (result.typeId() != QMetaType::QVariantMap) return;

    // 1. The user record: the reply's result with the account as typed and the password's MD5.
    // One that cannot be kept would log nobody in: told, and nothing of the login is stored.
    QVariantMap record = result.toMap();
    const QString account = m_userNameTfd->text();
    record.insert(QStringLiteral("userName"), account);
    record.insert(QStringLiteral("pwd"), EntityClass::md5HexDigest(m_pwdTfd->text()));
    if (!UserInfoHelper::share()->saveUserInfoWith(record)) {
        ProgressHUD::showError(AccountSupport::kTryLaterError, 1.0);
        return;
    }
    // The pages close: 登录 stays held as it was while the login was out, until they have gone.
    if (m_loginBtn) ActivationGuard::hold(m_loginBtn, this);

    // 2. The login state. A phone the reply leaves out (or null) leaves no stale number behind.
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(true, UserDefaultsKeys::HasAutoLogin302);
    defaults->setBool(true, UserDefaultsKeys::IsLogin);
    defaults->setObject(account, UserDefaultsKeys::UserName);
    defaults->setObject(uuid, UserDefaultsKeys::UserImei);
    // A missing "user" turns into an empty map and a missing "phone" into an invalid variant, so
    // no separate check is needed for either.
    const QVariant phone = record.value(QStringLiteral("user")).toMap().value(QStringLiteral("phone"));
    defaults->setObject(Foundation::isNil(phone) ? QVariant() : phone, UserDefaultsKeys::UserPhone);
    defaults->synchronize();

    // 3. The current house: the first bound one; without any, the former one stays.
    const QVariantList binds = Values::list(record, "bind");
    // Runs after the record and defaults are stored and before the notifications, so listeners
    // already find the new house.
    if (!binds.isEmpty()) CurrentHouse::moveTo(binds.first().toMap());

    // 4.-6. The smart-home link for that house, then the pages that show user data. The flag goes
    // first: the home tab reloads on "LoginOk" only while it is set.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->post(NotificationNames::MQTTReLogin);
    // Falls back to a fresh lookup when the pointer taken in viewDidLoad is empty.
    PVAppDelegate* delegate = m_delegate ? m_delegate.data() : getAppDelegate();
    delegate->setLoginFlag(true);
    center->post(NotificationNames::LoginOk);

    // 7. The push alias: the server's user name, which after a login by phone is not the account.
    const QString alias = QStringLiteral("A_") + UserInfoHelper::share()->getUserName();
    // The same string is passed twice, once as the only entry of a list and once on its own.
    getAppDelegate()->updatePush({alias}, alias);

    // 8. Close the login pages; then the intercom numbers and the push service.
    const QPointer<PVAppDelegate> app(getAppDelegate());
    // The callback captures only the guarded delegate pointer and not this page, which may no
    // longer exist when the closing has finished.
    dismissViewControllerAnimated(true, [app] {
        PVSavePhoneNumHelper::share()->saveAllPhoneNum();
        if (app) app->initPush(app->notificationLaunchOptions());
    });
}

// Skipping writes no user record and no login state; only the AP flag is set to "0" before the
// pages close.
void PVNewLoginVC::notLoginAction(QAbstractButton*) {
    CurrentHouse::setAPExists(QStringLiteral("0"));
    dismissViewControllerAnimated(true);
}

// Only blocks further taps; the push itself is done by the click handler in viewDidLoad.
void PVNewLoginVC::forgotPwd(QAbstractButton* sender) {
    setTouchesEnabled(sender, false);
}

void PVNewLoginVC::registerUser(QAbstractButton* sender) {
    setTouchesEnabled(sender, false);
}

// Without a navigation controller there is nowhere to push and the call does nothing; a scene that
// yields no page is logged instead.
void PVNewLoginVC::pushScene(const SceneName& scene) {
    NavigationController* nav = navigationController();
    if (!nav) return;
    ViewController* page = Storyboard::instantiate(scene);
    if (!page) {
        Log::write(QStringLiteral("login page: no page \"%1\" to push").arg(scene.identifier));
        return;
    }
    nav->pushViewController(page, true);
}
