#pragma once

#include "platform/ui/controls/ActGate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QRect>
#include <QVariant>
#include <optional>

class QLineEdit;
class QPushButton;
class SmsCountdown;

// The change of the bound phone number, "修改绑定手机号" (scene "ChangePhoneNumberVC" of
// "MainStoryboard"), pushed by the settings page for a logged-in resident. It shows the record's
// number, sends an SMS code to the new one ("user/update/phone/code") and moves the account to it
// with the code and the password ("user/phone/update", the password's MD5). A change writes the
// new number into the stored user record only ("userPhone" and "userName" keep the number of the
// last login) and leaves the page 0.5 s later. A login taken over by another device (code 400)
// brings the re-login alert; the page stays.
//
// The change is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost) or it was refused, the account's profile is read again and stored
// (AccountSupport::rereadProfile) and the page shows its number: when the server holds the new
// number, the change was made and the page ends as after a success. No second change goes until
// that read has ended.
//
// While a field tagged kKeyboardTag is edited the page's view sits 30 points higher, clear of the
// keyboard, except on a screen 568 points high. A field carries the tag only where the keyboard
// would hide it: the password on a screen 480 points high; on the larger screens no field. The
// countdown stops while the page is off screen and goes on with the time left when it shows again.
//
// Object names: "nowNum", "phoneNumTfd", "verifyCode", "pwdTfd", "sendMsgBtn", "sureBtn".
class ChangePhoneNumberVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr int kKeyboardTag = 1111;
    static constexpr int kKeyboardShift = 30;
    static constexpr double kKeyboardDuration = 0.3;
    static constexpr double kPopDelay = 0.5;
    // The server's word for a number it refuses, and what the page shows for it.
    static inline const QString kPhoneErrorReply = QStringLiteral("用户电话错误");
    static inline const QString kPhoneErrorText = QStringLiteral("原手机号码错误");

    explicit ChangePhoneNumberVC(QObject* parent = nullptr);
    ~ChangePhoneNumberVC() override;

    // Button actions.
    void sendMsgCode(QAbstractButton* sender);
    void changePhoneNum(QAbstractButton* sender);
    void popView(QAbstractButton* sender = nullptr);

    // The fields' delegate: editing is always allowed; a tagged field moves the view up while it
    // is edited.
    bool textFieldShouldBeginEditing(QLineEdit* textField);
    void textFieldDidEndEditing(QLineEdit* textField);
    // Puts the view back where it rests.
    void resumeView();
    void timerUpdate();

    // Whether the whole text is a mobile number: "^1+[3578]+\d{9}".
    static bool checkTelNumber(const QString& text);

    int timeSecond() const;
    QVariant sessionId() const { return m_sessionId; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveView(int shift);
    void readAgain(ActGate::Settled settled);
    // The account has the new number: "修改成功!", and the page goes.
    void changed();

    QVariant m_sessionId;
    QPointer<ActGate> m_gate;
    // The new number of a change whose outcome is not known, until the profile is read again.
    std::optional<QString> m_unknownPhone;
    QPointer<SmsCountdown> m_timer;
    std::optional<QRect> m_restFrame;

    QPointer<QLineEdit> m_nowNum;
    QPointer<QLineEdit> m_phoneNumTfd;
    QPointer<QLineEdit> m_verifyCode;
    QPointer<QLineEdit> m_pwdTfd;
    QPointer<QPushButton> m_sendMsgBtn;
    QPointer<QPushButton> m_sureBtn;
};
