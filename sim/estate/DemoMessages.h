#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

// The demo estate's message centre, read from the demo estate's file ("messages", and each
// account's "userCenter" "base" and "messageCount" as its starting unread counts):
// - village notices (each for one village), system messages (for everyone) and device alarms
//   (each for one house: "houseNo" of ten digits, "content" of six "==="-separated parts), as the
//   base server's "user/msg/load" lists them, newest first as the file orders them;
// - the mall's messages to each account, as the mall API server's "users/messages" lists them;
// - the unread counts of each account: the text "notices,system,alarms" (as the file gives it; a
//   kind the text has no part for stays without one) and the mall count. A kind reads as read
//   once the first page of its list is served; clearing the mall messages reads them too.
// Changes last while the sandbox runs.
class DemoMessages final {
public:
    enum class Kind { Notices = 0, System = 1, Alarms = 2 };

    static std::optional<DemoMessages> load(const QString& path, QString* error = nullptr);
    static std::optional<DemoMessages> fromJson(const QByteArray& json, QString* error = nullptr);

    // The kind of a "type" field ("0", "1", "2"), or none.
    static std::optional<Kind> kindOf(const QString& type);

    // The rows of a kind for a resident with the houses `houses` (in the villages `villages`, one
    // for each house, in the same order): notices
    // {"title", "des" (the village's name), "time", "content", "adj"}, system messages {"title",
    // "time", "content", "adj"}, alarms {"time", "villageName", "houseNo", "content"}.
    QVariantList rows(Kind kind, const QList<qint64>& villages, const QList<qint64>& houses,
                      const std::function<QString(qint64 villageId)>& villageName) const;

    // "notices,system,alarms" of an account; "0,0,0" for one the file gives none.
    QString unreadText(qint64 uid) const;
    void markRead(qint64 uid, Kind kind);
    int mallUnread(qint64 uid) const;

    // The account's mall messages {"messageTitle", "message", "rawAddTime", "redirectAddress"};
    // "{sandbox}" in an address stands for `origin`.
    QVariantList mallMessagesOf(qint64 uid, const QString& origin) const;
    // Reads the mall messages (the count goes to 0).
    void markMallRead(qint64 uid);
    // Deletes all of the account's mall messages; how many there were.
    int clearMall(qint64 uid);

private:
    struct Message {
        qint64 owner = 0; // notices: the village; alarms: the house; mall: the account
        QVariantMap fields;
    };

    QList<Message> m_notices;
    QList<Message> m_system;
    QList<Message> m_alarms;
    QList<Message> m_mall;
    QHash<qint64, QStringList> m_unread; // by account: the parts of "base"
    QHash<qint64, int> m_mallUnread;
};
