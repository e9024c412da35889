#pragma once

#include "sim/estate/DemoOpinions.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <optional>

// The demo estate: accounts, villages with their structure (phase, building, unit, floor, house),
// the door units of each village with their intercom numbers, and the houses each account has
// bound or is waiting to bind. It starts from one readable JSON file (sim/demo-estate.json,
// compiled in as kResourcePath) and then changes in memory only: registrations, bindings and new
// passwords last as long as the process.
//
// Ids are those of the file: unique within their level (villages, phases, ... houses), door ids
// unique in the estate. Binding ids are given out here, in the order of the file's accounts.
class DemoEstate final {
public:
    static inline const QString kResourcePath = QStringLiteral(":/sim/demo-estate.json");
    // What the estate's server answers (code 300) for a phone number that is not one, and for a
    // house that is not in the structure.
    static inline const QString kBadPhone = QStringLiteral("请输入正确的手机号码");
    static inline const QString kNoHouse = QStringLiteral("房间不存在");

    // Whether a text is a phone number as the estate takes one: 11 digits 0 to 9.
    static bool isPhoneNumber(const QString& text);

    // The structure levels as "village/struct/load" numbers them: the "type" of a request is the
    // level of its "pid", the "type" of the reply the level of the children listed.
    enum class Level { Village = 1, Phase = 2, Building = 3, Unit = 4, Floor = 5, House = 6 };

    // One element of a village's structure, the village itself included.
    struct Node {
        qint64 id = 0;
        Level level = Level::Village;
        QString des;
        qint64 villageId = 0;
        qint64 parentId = 0;    // 0 for a village
        QList<qint64> children; // one level down; a village without phases lists buildings
        QString ownerPhone;     // houses: the number the estate office has on record; empty: none
    };

    struct Door {
        qint64 did = 0;
        QString des;
        int type = 0;
        int species = 0;
        QString phone; // the intercom number
        // What an opening over the network wins: {"card", "cash"}, each a record or null (both
        // null when the file gives no "prize"). In its texts "{sandbox}" stands for the serving
        // server's origin, where the demo coupon page and pictures are.
        QJsonObject prize;
        // How many packets of that prize the door gives, one to each opening until none is left
        // (0 without a prize).
        int packets = 0;
    };

    struct Village {
        qint64 id = 0;
        QString des;
        QString pos; // address line
        double lat = 0;
        double lng = 0;
        bool hasPhases = false;
        QList<Door> doors;
    };

    struct Account {
        qint64 id = 0;
        QString phone;
        QString username;
        QString passwordMd5;  // lower-case hex, as the app sends it
        QString demoPassword; // the same in plain text, for people; may be empty
        QString alias;
        QString sex; // "0" male, "1" female
        QString head;
        QList<qint64> waiting; // houses waiting to be bound
    };

    struct Binding {
        qint64 bid = 0;
        qint64 uid = 0;
        qint64 hid = 0;
    };

    // A request of an account that the estate office verify the owner of a house.
    struct OwnerAudit {
        qint64 id = 0;
        qint64 uid = 0;
        qint64 hid = 0;
        QString ownerName;
        QString phone;
        int audit = 0;       // 0 pending, 1 passed, 2 refused
        QString auditorName; // empty while pending
        QString createTime;  // "yyyy-MM-dd HH:mm:ss"
        QString reason;      // why it was refused
    };

    // A repair request an account filed for one of its houses.
    struct Repair {
        qint64 id = 0;
        qint64 uid = 0;
        qint64 hid = 0;
        int type = 3;   // 1 public facilities, 2 water, power or gas, 3 the house itself
        int status = 0; // 0 filed, 1 refused, 2 being repaired, 3 done
        QString cnt;    // the description
        QString call;   // the name to ask for
        QString mobile;
        QString time;       // "yyyy-MM-dd HH:mm", local time of the estate
        QStringList photos; // paths of stored files ("samples/lamp.png", "repair/7-1.jpg")
    };

    // Reads the estate; on a fault gives nothing and, when `error` is set, a line that names the
    // place ("accounts[0].binds: no house 7").
    static std::optional<DemoEstate> fromJson(const QByteArray& json, QString* error = nullptr);
    static std::optional<DemoEstate> load(const QString& path = kResourcePath, QString* error = nullptr);

    // The estate's clock: a moment as the estate's offices write it, in China Standard Time
    // (UTC+8) whatever the zone of the machine the sandbox runs on. Every record the estate stamps
    // (repairs, complaints, feedback, owner verification) takes its time from here.
    static QString estateTime(const QDateTime& moment, const QString& format);

    QString smsCode() const { return m_smsCode; }
    int inviteCodeSeconds() const { return m_inviteCodeSeconds; }
    // Where the demo phone is.
    double latitude() const { return m_lat; }
    double longitude() const { return m_lng; }

    // --- accounts ---

    QList<Account> accounts() const { return m_accounts; }
    std::optional<Account> account(qint64 uid) const;
    // By phone number or user name, as "user/login" takes either.
    std::optional<Account> accountNamed(const QString& name) const;
    std::optional<Account> accountWithPhone(const QString& phone) const;
    // Adds the account under the next free id, which it returns.
    qint64 addAccount(Account account);
    void setPasswordMd5(qint64 uid, const QString& passwordMd5);
    // Moves the account to another phone number (the caller checks that no other account has it).
    void setPhone(qint64 uid, const QString& phone);
    // The profile: nickname, sex ("0" or "1") and head picture path.
    void setAlias(qint64 uid, const QString& alias);
    void setSex(qint64 uid, const QString& sex);
    void setHead(qint64 uid, const QString& head);

    // --- villages and their structure ---

    QList<Village> villages() const { return m_villages; }
    std::optional<Village> village(qint64 vid) const;
    // The village's name; empty for none.
    QString villageName(qint64 vid) const;
    std::optional<Node> node(Level level, qint64 id) const;
    // The children of a node, in file order.
    QList<Node> children(const Node& node) const;
    // The level of a node's children: a village's are phases or, without phases, buildings.
    Level childLevel(const Node& node) const;
    // "det" of a house: its phase, building, unit and house names run together ("一期1栋1单元101室").
    QString houseText(qint64 hid) const;
    // A house as the bind lists give it: "hid", "vid", "des" (village), "det", "pos", "lat", "lng".
    QVariantMap houseRecord(qint64 hid) const;

    // --- bindings ---

    QList<Binding> bindings() const { return m_bindings; }
    QList<Binding> bindingsOf(qint64 uid) const;
    QList<Binding> bindingsOn(qint64 hid) const;
    std::optional<Binding> binding(qint64 bid) const;
    bool isBound(qint64 uid, qint64 hid) const;
    // Binds the house to the account (dropping it from the account's waiting houses).
    Binding bind(qint64 uid, qint64 hid);
    // Ends the binding; false when there is none of that id.
    bool unbind(qint64 bid);

    // --- owner verification ---

    // The account's requests, in the order they were made.
    QList<OwnerAudit> ownerAuditsOf(qint64 uid) const;
    // Adds the request under the next free id, which it returns.
    qint64 addOwnerAudit(OwnerAudit audit);
    // --- repair requests ---

    // The account's requests, newest (highest id) first.
    QList<Repair> repairsOf(qint64 uid) const;
    // Files the request under the next free id, which the stored copy carries.
    Repair addRepair(Repair repair);
    void setRepairPhotos(qint64 id, const QStringList& photos);

    // --- complaints, suggestions and polls ---

    const DemoOpinions& opinions() const { return m_opinions; }
    DemoOpinions& opinions() { return m_opinions; }

private:
    class Reader;

    Account* findAccount(qint64 uid);

    QString m_smsCode;
    int m_inviteCodeSeconds = 0;
    QString m_locationDes;
    double m_lat = 0;
    double m_lng = 0;
    QList<Account> m_accounts;
    QList<Village> m_villages;
    std::array<QHash<qint64, Node>, 7> m_nodes; // by level (index 1 to 6), then id
    QList<Binding> m_bindings;
    qint64 m_nextBid = 1;
    QList<OwnerAudit> m_ownerAudits;
    QList<Repair> m_repairs;
    qint64 m_nextRepairId = 1;
    DemoOpinions m_opinions;
};
