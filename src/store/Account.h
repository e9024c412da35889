#pragma once

#include <QString>
#include <QVariantMap>

// The logged-in account as the app uses it: read once from the stored user record (the login
// reply's "result": its "user" {"id", "username", "phone", "token", ...}). The user id is text
// ("1024" for the number 1024) and "" when the record, its "user" or its "id" is missing or null;
// the other members are their text, or a null text when missing.
class Account final {
public:
    Account() = default; // no account: every member empty

    // From the whole stored user record (the one UserInfoHelper keeps under "UserInfo").
    static Account fromStored(const QVariantMap& record);

    // "" without an account.
    const QString& userId() const { return m_userId; }
    const QString& name() const { return m_name; }
    const QString& phone() const { return m_phone; }
    const QString& token() const { return m_token; }

    bool isEmpty() const { return m_userId.isEmpty(); }

    bool operator==(const Account& other) const = default;

private:
    QString m_userId = QStringLiteral("");
    QString m_name;
    QString m_phone;
    QString m_token;
};
