#pragma once

#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>

struct Notification;

// The first login of a gateway that has had none ("PVFirstApPwdVC" of "NewSmartHomeStoryboard",
// reached from the add-gateway page with the gateway's address as macStr): "智慧家庭", the current
// Wi-Fi's name ("tavimo" without one), the password field and the next button.
//
// Next sends CNT with the gateway's address ("MC") and the password as typed ("PW", "UF" "0") over
// the home network, once: further presses do nothing until an answer, the sender's NoAPReply
// ("请检查网络连接"), the cancel of the busy indicator or the page's next appearance. An answer
// shows its "TT" in the error look; "200" or "201" stores the rooms and shortcuts, marks the
// gateway known ("isAPExist" "1"), puts the link on "wifi" and goes to the home page (back to one
// on the stack, else a new one).
//
// Object names: "wifiNameOutlet", "pwdTxf", "nextBtnOutlet".
class PVFirstApPwdVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("智慧家庭");
    static inline const QString kNoWifiName = QStringLiteral("tavimo");
    static inline const QString kEnterPassword = QStringLiteral("请输入密码");
    static inline const QString kCheckNetwork = QStringLiteral("请检查网络连接");

    explicit PVFirstApPwdVC(QObject* parent = nullptr);
    ~PVFirstApPwdVC() override;

    QString macStr() const { return m_macStr; }
    void setMacStr(const QString& address) { m_macStr = address; }
    bool sendFlag() const { return m_sendFlag; }

    QLineEdit* pwdTxf() const { return m_pwdTxf; }
    QLabel* wifiNameOutlet() const { return m_wifiNameOutlet; }
    QPushButton* nextBtnOutlet() const { return m_nextBtnOutlet; }

    void connect(QPushButton* sender);
    void mqttAndLocal(const Notification& notification);
    void didConnectApWithDic(const QVariantMap& dic);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_macStr;
    bool m_sendFlag = true;
    QPointer<QLineEdit> m_pwdTxf;
    QPointer<QLabel> m_wifiNameOutlet;
    QPointer<QPushButton> m_nextBtnOutlet;
};
