#pragma once

#include "GatewayConfigPage.h"

// The gateway's Wi-Fi name and password, "WIFI设置", opened by the gateway settings menu. Rules, in
// this order, on the Wi-Fi password P, its repetition R and the name S: P has 8 to 15 characters,
// R equals P, S has 1 to 15 characters (blanks are allowed in both). The change keeps the network
// settings and the login password and sends {"KY":P,"SD":S} as the Wi-Fi.
//
// Object names: "wifiNameTextFieldOutlet", "oneNewPassWdOutlet", "twoNewPassWdOutlet",
// "sureBtnOutlet".
class PVNewChangeAPSetWiFiVC final : public GatewayConfigPage {
    Q_OBJECT
public:
    static constexpr int kShortestPassword = 8;
    static constexpr int kLongestPassword = 15;
    static constexpr int kLongestName = 15;
    static inline const QString kPasswordLength = QStringLiteral("请您输入8到15位的WIFI密码");
    static inline const QString kMismatch = QStringLiteral("您输入的WIFI密码不一致，请重新输入");
    static inline const QString kNameLength = QStringLiteral("请您输入1到15位的WIFI名称");

    explicit PVNewChangeAPSetWiFiVC(QObject* parent = nullptr);
    ~PVNewChangeAPSetWiFiVC() override;

protected:
    QString refusal() const override;
    QVariantMap newWifi() const override;
    QString newPassword() const override;

private:
    // The form's rows, from the top.
    enum Field { Name, Password, Again };
};
