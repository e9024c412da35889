#pragma once

#include "platform/ui/controls/TextChangeFilter.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class FormBox;
class HttpError;
class QLineEdit;
class QPushButton;
class ScrollView;
class SmsCountdown;

// The registration page, "注册" (scene "PVRegPhoneVC" of "MainStoryboard"), pushed on the login
// navigation controller by the login page's register button. The resident types a phone number,
// asks for an SMS code ("user/verify" with "uid" "0"), types the code and a password, chooses a
// sex and keeps the agreement box ticked; "user/register" then creates the account under a user
// name made from the millisecond clock ("a" and 10 digits), with the password's MD5 and a device
// id made for this registration (the MD5 of the phone followed by the local time with
// microseconds), which the request carries and the app keeps once the account exists.
//
// A "200" logs the resident in: user defaults ("hasAutoLogin302", "isLogin", "userImei",
// "userName" = the phone), the user record (the reply's result with the password's MD5), the
// delegate's loginFlag and "LoginOk", the push alias "A_<user name>"; then the login pages close,
// and an account without a bound house is taken to the first tab ("tabbarSeletedButton" 0) and
// the binding flow ("RegistOK"). Unlike a login it stores no "userPhone", chooses no current house,
// posts no "MQTTReLogin" and writes no contacts.
//
// A registration whose answer never came (cancelled while it waited, or lost) may have created the
// account all the same. When a later try with that phone is refused as already registered, the
// page says that the account exists and offers the login: "去登录" goes back to the login page with
// the phone as its account.
//
// The code's countdown belongs to the page: it runs on while the agreement page covers it, and it
// goes with the page.
//
// Object names: "baseScrollView", "phoneTfd", "verifyCodeTfd", "pwdTfd", "sendMsgBtn",
// "btnSexOne", "btnSexTwo", "checkboxBtn", "protocolBtn", "regisAndLogBtn".
class PVRegPhoneVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr int kPhoneLength = 11;
    // The server's answer when a code went to this phone a moment ago: the get-code button is
    // usable again at once.
    static inline const QString kCodeAlreadySentText =
        QStringLiteral("手机端验证码已发出，5分钟内将不重复发送，谢谢");
    // The server's refusal of a phone that has an account.
    static inline const QString kPhoneTakenText = QStringLiteral("该手机号已注册");
    static inline const QString kAccountExistsText =
        QStringLiteral("该手机号的账号已经存在，刚才的注册可能已经成功，请直接登录");
    static inline const QString kToLoginTitle = QStringLiteral("去登录");
    static inline const QString kAgreedImage = QStringLiteral("loginAndRegister_agree");
    static inline const QString kNotAgreedImage = QStringLiteral("loginAndRegister_disagree");
    static inline const QString kChosenSexImage = QStringLiteral("loginAndRegister_sexBtn1");
    static inline const QString kOtherSexImage = QStringLiteral("loginAndRegister_sexBtn0");

    explicit PVRegPhoneVC(QObject* parent = nullptr);
    ~PVRegPhoneVC() override;

    // Button actions.
    void getVerifyCode(QAbstractButton* sender);
    void regFinal(QAbstractButton* sender);
    void checkBox(QAbstractButton* sender);
    void toProtocol(QAbstractButton* sender);
    void choseSex(QAbstractButton* sender);

    // The fields' delegate: the phone field takes no twelfth character typed at its end; the return
    // key ends editing.
    bool textFieldShouldChangeCharactersInRange(QLineEdit* textField, const TextChangeFilter::Change& change);
    bool textFieldShouldReturn(QLineEdit* textField);

    // One countdown step.
    void timerUpdate();

    // 6 to 16 ASCII letters or digits (the app's one password rule).
    static bool validatePassword(const QString& password);
    // The user name of a registration at that moment of the millisecond clock: "a" and the 10
    // digits from the fourth on of its "%f" text.
    static QString userNameAt(double millisecondsSince1970);

    // The user record a successful registration reply gives: its "result" with `passwordHash` as
    // "pwd"; none when the result is no record (there is nothing to log in with).
    static std::optional<QVariantMap> accountRecordOf(const QVariantMap& envelope,
                                                      const QString& passwordHash);
    // Logs the new account in as the app keeps a login: the record as the user record, and in user
    // defaults "hasAutoLogin302", "isLogin", "userImei" (`deviceId`) and "userName" (`phone`).
    // False, with nothing kept, when the record cannot be stored.
    static bool keepAccount(const QVariantMap& record, const QString& phone, const QString& deviceId);
    // The account comes with a bound house: the login pages just close, without the binding flow.
    static bool hasBoundHouse(const QVariantMap& record);

    QString sexStr() const { return m_sexStr; }
    int timeSecond() const;
    // The "session_id" of the last code sent; invalid until one was.
    QVariant sessionId() const { return m_sessionId; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void registerAccount();
    void codeSent(const QVariantMap& envelope);
    void registered(const QVariantMap& envelope, const QString& deviceId);
    // After a registration of `phone` whose answer never came, a refusal of `phone` as already
    // registered: the account exists; true when it was told so.
    bool toldAccountExists(const QString& phone, const QVariant& reply, const HttpError& error);

    QString m_sexStr = QStringLiteral("0");
    QVariant m_sessionId;
    QPointer<SmsCountdown> m_countdown;

    QPointer<ScrollView> m_baseScrollView;
    QPointer<FormBox> m_fields;
    QPointer<QWidget> m_sexBox;
    QPointer<QLineEdit> m_phoneTfd;
    QPointer<QLineEdit> m_verifyCodeTfd;
    QPointer<QLineEdit> m_pwdTfd;
    QPointer<QPushButton> m_sendMsgBtn;
    QPointer<QPushButton> m_btnSexOne;
    QPointer<QPushButton> m_btnSexTwo;
    QPointer<QPushButton> m_checkboxBtn;
    QPointer<QWidget> m_agreeLabel;
    QPointer<QPushButton> m_protocolBtn;
    QPointer<QPushButton> m_regisAndLogBtn;
    bool m_registered = false; // a registration succeeded: the page is closing
    QString m_unansweredPhone; // of the last registration whose answer never came
};
