#pragma once

#include "SmsCountdown.h"
#include "platform/ui/controls/ActGate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <optional>

// The page "绑定房间" of a waiting house (scene "PVBindingVertify" of "MainStoryboard"): binds one
// house of the village management page's waiting list, given as `houseDic` ("des" the village,
// "det" the house, "hid"). The person types a phone number, asks for an SMS code
// ("user/bind/verify", type "0"; the 90 s wait of SmsCountdown, paused while another page covers
// this one) and
// binds with it ("user/bind", sent 0.3 s after the tap; 取消 on the busy indicator before then
// sends nothing, and the button takes a new tap). After a binding: the bind list is fetched
// and stored ("LoginOk"), "localDoorMsg" becomes "0", and the alert "恭喜你已成功绑定该房间";
// its answer makes every village management page in the stack load again and pops this page.
// Every refusal of the binding, code 400 included, is an alert with the server's message.
//
// The binding is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost), the bind list is read again and stored (AccountSupport::rereadBindList): holding
// the house, the page ends as after a binding; otherwise the code can be sent again. No second
// binding goes until that read has ended.
//
// Object names: "villageLabel", "houseLabel", "phoneNumTf", "vertifyCodeTf", "sendMsgBtn",
// "bindBtn".
class PVBindingVertify final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr double kSendDelaySeconds = 0.3;

    explicit PVBindingVertify(QObject* parent = nullptr);
    ~PVBindingVertify() override;

    QVariantMap houseDic() const { return m_houseDic; }
    void setHouseDic(const QVariantMap& houseDic) { m_houseDic = houseDic; }

    void verifyCodeAction(QAbstractButton* sender);
    void binding(QAbstractButton* sender);
    // The bind request, with the code typed and the session id of the last code sent.
    void sendQuest();
    void timerUpdate();
    void popView();
    void getUserBindInfoWithUserId(const QString& userId);

    QString sessionId() const { return m_sessionId; }
    SmsCountdown* countdown() const { return m_countdown; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void bound();
    // The gate's read: the bind list; holding the house of an act of unknown outcome, bound().
    void readAgain(ActGate::Settled settled);

    QVariantMap m_houseDic;
    QString m_sessionId; // null until a code was sent
    QString m_userId;

    QPointer<QWidget> m_houseBox;
    QPointer<QWidget> m_codeBox;
    QPointer<QLabel> m_villageLabel;
    QPointer<QLabel> m_houseLabel;
    QPointer<QLineEdit> m_phoneNumTf;
    QPointer<QLineEdit> m_vertifyCodeTf;
    QPointer<QPushButton> m_sendMsgBtn;
    QPointer<QPushButton> m_bindBtn;
    QPointer<SmsCountdown> m_countdown;
    QPointer<ActGate> m_gate;
    // The house of the binding whose outcome is not known (none while every binding's is).
    std::optional<QString> m_unknownHouse;
};
