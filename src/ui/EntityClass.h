#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

// A small record made by a few pages (nothing reads its fields), and the app's grab bag of
// class-level helpers: the password digest, hex colours, Documents files, the network state,
// date texts and the web server's phone pages.
class EntityClass final {
public:
    QString Account() const { return m_account; }
    void setAccount(const QString& account) { m_account = account; }
    bool tabBarFlag() const { return m_tabBarFlag; }
    void setTabBarFlag(bool flag) { m_tabBarFlag = flag; }

    // MD5 of the UTF-8 bytes up to the first zero byte, as 32 lower-case hex digits: the form
    // passwords and the device id travel in.
    static QString md5HexDigest(const QString& input);
    // "#RRGGBB" or "RRGGBB" (surrounding white space and case do not matter); white for anything
    // that is not six hex digits.
    static QColor colorFromHexString(const QString& hexColor);
    // Replaces Documents/<fileName> with the text's UTF-8 bytes, atomically: a crash or kill in the
    // middle leaves the previous file. A name that is no single file inside Documents (empty, ".",
    // "..", with a separator) is refused with a log line.
    static void writeFile(const QString& text, const QString& fileName);
    // The UTF-8 text of Documents/<fileName>; a null text when it is missing or not UTF-8.
    static QString readFile(const QString& fileName);
    // Whether the local Wi-Fi is reachable.
    static bool IsEnableWIFI();
    // Whether the internet is reachable by any network.
    static bool IsEnable3G();
    // "yyyy-MM-dd hh-mm-ss" (12-hour clock) in the system time zone.
    static QString dateToNSString(const QDateTime& date);
    // The moment totalSeconds after 1970 as dateToNSString gives it, in local time.
    static QString timeFormatted(qint64 totalSeconds);
    // The web server's phone page and share page addresses.
    static QString getPhoneAddress();
    static QString getPhoneAreaAddress();

private:
    QString m_account;
    bool m_tabBarFlag = false;
};
