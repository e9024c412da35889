#pragma once

#include "platform/net/HttpError.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
struct SceneName;

// The login page, root of the login navigation controller (scene "LoginNavi" of "MainStoryboard"),
// which every page that needs a login presents. The resident types an account (an 11-digit phone
// number or a user name) and a password; "user/login" goes with the password's MD5 and a device id
// made for this login (the MD5 of the account followed by the local time with microseconds).
//
// A "200" is the one place where a login by hand is stored: the user record, user defaults
// ("hasAutoLogin302", "isLogin", "userName", "userImei", "userPhone"), the current house (the first
// bound house), then "MQTTReLogin", the delegate's loginFlag and "LoginOk", the push alias
// "A_<user name>"; the login pages close, and then the intercom numbers go to the contacts and the
// push service starts again. Input faults, refusals and failures are told with the status message
// or the busy indicator and leave everything stored as it was; so does a record the app cannot
// keep (told "出错了！请稍后再试！"): the page stays and takes the next try.
//
// The skip button closes the pages without logging in. The register and forgotten-password
// buttons push their pages on the login navigation controller; each takes no more touches until
// the login page shows again, so a double tap cannot push a page twice.
//
// Object names: "userNameTfd", "pwdTfd", "loginBtn", "loginLogo", "forgotPwdBtn", "regisBtn",
// "notLoginButton"; the fields' containers "accountView" and "pwdView", each with its background
// (tag 1000).
class PVNewLoginVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr int kFieldBackgroundTag = 1000;
    static inline const QString kSelectedFieldImage = QStringLiteral("publicBasic_selectedTexBg");
    static inline const QString kDefaultFieldImage = QStringLiteral("publicBasic_defaultTextBg");
    static inline const QString kLogoImage = QStringLiteral("login_logo");

    static inline const QString kNoAccountText = QStringLiteral("请输入手机号码");
    static inline const QString kNoPasswordText = QStringLiteral("请输入密码");
    static inline const QString kNothingText = QStringLiteral("请输入手机号码和密码");
    static inline const QString kBadAccountText = QStringLiteral("输入的手机号码有错");

    // The tops of the logo and of the account block below it, as laid out on a 375-point screen;
    // wider screens get kWide*.
    static constexpr int kLoginImgTop = 60;
    static constexpr int kAccountViewTop = 50;
    static constexpr int kWideLoginImgTop = 90;
    static constexpr int kWideAccountViewTop = 100;

    explicit PVNewLoginVC(QObject* parent = nullptr);
    ~PVNewLoginVC() override;

    // Button actions.
    void login(QAbstractButton* sender);
    void notLoginAction(QAbstractButton* sender);
    void forgotPwd(QAbstractButton* sender);
    void registerUser(QAbstractButton* sender);

    // The fields' delegate: editing begins (highlights the field's background; always allowed) and
    // the return key (from the account field on to the password field).
    bool textFieldShouldBeginEditing(QLineEdit* textField);
    bool textFieldShouldReturn(QLineEdit* textField);

    // The completion of both login operations.
    void loginResultWith(const QVariant& reply, const HttpError& error, const QString& uuid);

    // Whether the account is taken for a phone number: exactly 11 decimal digits.
    static bool isPhoneAccount(const QString& account);
    // Whether every UTF-16 unit of the account is a Latin letter or a decimal digit.
    static bool isValidAccount(const QString& account);

    // The field background highlighted now, or nullptr.
    QLabel* lastImageView() const { return m_lastImageView; }
    // The constants of the two top constraints.
    int accountViewTopLocation() const { return m_accountViewTopLocation; }
    int loginImgTopLocation() const { return m_loginImgTopLocation; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of a "200".
    void loggedIn(const QVariantMap& envelope, const QString& uuid);
    QWidget* makeFieldBox(QWidget* parent, const QString& name, QLineEdit* field);
    void layoutContent();
    void pushScene(const SceneName& scene);

    QPointer<PVAppDelegate> m_delegate;
    QPointer<QLabel> m_lastImageView;
    int m_accountViewTopLocation = kAccountViewTop;
    int m_loginImgTopLocation = kLoginImgTop;

    QPointer<QLabel> m_loginLogo;
    QPointer<QWidget> m_accountView;
    QPointer<QWidget> m_pwdView;
    QPointer<QLineEdit> m_userNameTfd;
    QPointer<QLineEdit> m_pwdTfd;
    QPointer<QPushButton> m_loginBtn;
    QPointer<QPushButton> m_forgotPwdBtn;
    QPointer<QPushButton> m_regisBtn;
    QPointer<QPushButton> m_notLoginButton;
};
