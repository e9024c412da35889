/*
 * Gives the GatewayConfigPage base a form for the Wi-Fi name and password, judges what is typed
 * and packs it into the map to send. The row list and the Field enum must stay in the same order,
 * because textOf finds a row by its enum value.
 */
#include "PVNewChangeAPSetWiFiVC.h"

PVNewChangeAPSetWiFiVC::PVNewChangeAPSetWiFiVC(QObject* parent)
    : GatewayConfigPage(QStringLiteral("WIFI设置"),
                        {{QStringLiteral("WIFI名称"), QStringLiteral("wifiNameTextFieldOutlet"),
                          QStringLiteral("1到15位"), false},
                         {QStringLiteral("WIFI密码"), QStringLiteral("oneNewPassWdOutlet"),
                          QStringLiteral("8到15位"), true},
                         {QStringLiteral("确认密码"), QStringLiteral("twoNewPassWdOutlet"),
                          QStringLiteral("请再次输入WIFI密码"), true}},
                        parent) {}

PVNewChangeAPSetWiFiVC::~PVNewChangeAPSetWiFiVC() = default;

QString PVNewChangeAPSetWiFiVC::refusal() const {
    const QString password = textOf(Password);
    // Both bounds are inclusive: 8 and 15 characters pass, 7 and 16 are refused.
    if (password.size() < kShortestPassword || password.size() > kLongestPassword) return kPasswordLength;
    if (textOf(Again) != password) return kMismatch;
    const qsizetype name = textOf(Name).size();
    if (name < 1 || name > kLongestName) return kNameLength;
    return {};
}

QVariantMap PVNewChangeAPSetWiFiVC::newWifi() const {
    return {{QStringLiteral("KY"), textOf(Password)}, {QStringLiteral("SD"), textOf(Name)}};
}

QString PVNewChangeAPSetWiFiVC::newPassword() const {
    // This form has no row for the login password, so the current one is handed back and stays
    // unchanged.
    return userOldPassWd();
}
