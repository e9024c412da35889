#pragma once

#include <QString>
#include <QStringList>

// The JSON text of one gateway command, built member by member in the order given, with nothing
// between the tokens: {"MT":"<type>","K1":"v1",...}. A text value is written as a JSON string
// (a quote, a backslash or a control character in a typed name or password is escaped, so it
// can neither break the message nor add members); a raw value is written as the JSON text it is
// (an empty one as ""). The members that hold a secret are listed in SecretMembers (src/net), which
// the log masks.
class GatewayCommand final {
public:
    explicit GatewayCommand(const QString& messageType);
    // An object without "MT" (an item of a list inside a command).
    static GatewayCommand object() { return GatewayCommand(); }

    GatewayCommand& text(const QString& key, const QString& value);
    GatewayCommand& raw(const QString& key, const QString& json);
    // DCD and DSD end with a blank before the closing brace.
    GatewayCommand& blankBeforeBrace();

    QString toString() const;

    // Items joined with "," and wrapped in "[" and "]"; "[]" for none.
    static QString array(const QStringList& items);

    // Whether the command's text only reads what the gateway holds (its row of RequestTable), so
    // that it may go again without changing anything twice.
    static bool isRead(const QString& text);
    // Checks the command's text as it is handed to a link: an act (its row of RequestTable) sent
    // from a page that has not begun an act at its gate logs ActRule's warning (RequestRule).
    static void checkAct(const QString& text);

private:
    GatewayCommand() = default;

    QString m_members;
    bool m_blankBeforeBrace = false;
};
