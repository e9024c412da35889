#pragma once

#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <optional>

// The gateway's settings login, "家庭网关设置" (scene "PVAPSetingVC" of "NewSmartHomeStoryboard"),
// opened by the settings table with the address of the gateway that answered its scan
// (`serverIP`), or by the search page without one. It shows the phone's Wi-Fi name ("tavimo"
// without one) and sends the typed password, unchecked, as the gateway's settings login (GRC)
// over the administration channel, whose helper it puts in place when it loads. While it is shown
// it hears "Local": the GRC answer (posted only when the gateway accepts the login) opens the
// settings menu with the gateway's settings; anything else shows "登录网关失败". A tap while a
// login is on its way does nothing; once its busy indicator is cancelled, the login is over and the
// next tap sends another.
//
// Object names: "apPasswdText", "apNameLbl", "saveBtnOutlet".
class PVAPSetingVC final : public PVBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString serverIP READ serverIP WRITE setServerIP)
public:
    static inline const QString kNoWifiName = QStringLiteral("tavimo");
    static inline const QString kLoginFailed = QStringLiteral("登录网关失败");

    explicit PVAPSetingVC(QObject* parent = nullptr);
    ~PVAPSetingVC() override;

    QString serverIP() const { return m_serverIP; }
    void setServerIP(const QString& serverIP) { m_serverIP = serverIP; }

    QLineEdit* apPasswdText() const { return m_apPasswdText; }
    QLabel* apNameLbl() const { return m_apNameLbl; }
    QPushButton* saveBtnOutlet() const { return m_saveBtnOutlet; }

    void saveBtnListern(QAbstractButton* sender);
    // A tap on the page: the password field stops editing.
    void viewTapped();
    void didSetAPWith(const QVariantMap& message);
    // The gateway's settings ("DA") in its answer to the settings login: nothing when the answer is
    // not the login's ("MT" other than "GRC"), an empty map when it carries none.
    static std::optional<QVariantMap> settingsOf(const QVariantMap& message);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan() override;

private:
    QString m_serverIP;
    QPointer<QLineEdit> m_apPasswdText;
    QPointer<QLabel> m_apNameLbl;
    QPointer<QPushButton> m_saveBtnOutlet;
};
