#pragma once

#include "GatewayConfigPage.h"

// The gateway's settings login password, "登录密码修改", opened by the gateway settings menu. Rules,
// in this order, on the new password N, its repetition M and the current password typed K:
// N has no blank, N has at least 6 characters, M equals N, K equals the gateway's current
// password. The change keeps the network settings and sends N as the new password.
//
// Object names: "oldPassWdTextFieldOutlet", "oneNewPassWdOutlet", "twoNewPassWdOutlet",
// "sureBtnOutlet".
class PVNewChangeAPLoginPassWdVC final : public GatewayConfigPage {
    Q_OBJECT
public:
    static constexpr int kShortest = 6;
    static inline const QString kBlank = QStringLiteral("您输入的网关登录密码不能包含空格，请重新输入");
    static inline const QString kShort = QStringLiteral("您输入的网关登录密码太短，请重新输入");
    static inline const QString kMismatch = QStringLiteral("您输入的网关登录密码不一致，请重新输入");
    static inline const QString kWrongCurrent = QStringLiteral("您输入的当前密码不对，请重新输入");

    explicit PVNewChangeAPLoginPassWdVC(QObject* parent = nullptr);
    ~PVNewChangeAPLoginPassWdVC() override;

protected:
    QString refusal() const override;
    QVariantMap newWifi() const override;
    QString newPassword() const override;

private:
    // The form's rows, from the top.
    enum Field { Current, New, Again };
};
