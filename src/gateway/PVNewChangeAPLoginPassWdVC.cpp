/*
 * Supplies the GatewayConfigPage base with three form rows and with the overrides that check the
 * typed texts and give the values to send. The rows are read by position through the Field enum,
 * so the row list and the enum must keep the same order.
 */
#include "PVNewChangeAPLoginPassWdVC.h"

PVNewChangeAPLoginPassWdVC::PVNewChangeAPLoginPassWdVC(QObject* parent)
    : GatewayConfigPage(QStringLiteral("登录密码修改"),
                        {{QStringLiteral("当前密码"), QStringLiteral("oldPassWdTextFieldOutlet"),
                          QStringLiteral("请输入当前网关登录密码"), true},
                         {QStringLiteral("新密码"), QStringLiteral("oneNewPassWdOutlet"),
                          QStringLiteral("至少6位，不含空格"), true},
                         {QStringLiteral("确认密码"), QStringLiteral("twoNewPassWdOutlet"),
                          QStringLiteral("请再次输入新密码"), true}},
                        parent) {}

PVNewChangeAPLoginPassWdVC::~PVNewChangeAPLoginPassWdVC() = default;

QString PVNewChangeAPLoginPassWdVC::refusal() const {
    const QString password = textOf(New);
    // Only the plain space U+0020 counts as a blank, and it is looked for anywhere in the text.
    if (password.contains(QLatin1Char(' '))) return kBlank;
    // An empty new password ends here too, since its size 0 is below 6.
    if (password.size() < kShortest) return kShort;
    if (textOf(Again) != password) return kMismatch;
    if (textOf(Current) != userOldPassWd()) return kWrongCurrent;
    return {};
}

QVariantMap PVNewChangeAPLoginPassWdVC::newWifi() const {
    return wlanApMsg();
}

QString PVNewChangeAPLoginPassWdVC::newPassword() const {
    return textOf(New);
}
