/*
 * Holds the demo estate in memory: accounts, villages with their tree of phases, buildings, units,
 * floors and houses, bindings of accounts to houses, owner audits, repairs and opinions. load()
 * and fromJson() build it through Reader, which checks each part against those read before it, and
 * hand out an estate only when the whole document passes. Nodes sit in one hash per level and
 * refer to each other by id, so moving up or down the tree means a lookup on the neighbouring
 * level. The public lookups return copies; changes go through the setters and the add and bind
 * methods.
 */
#include "sim/estate/DemoEstate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <cmath>

namespace {

// Upper-case digits fail because the hash is later compared as text with the output of toHex(),
// which is lower case.
bool isLowerHexMd5(const QString& text) {
    if (text.size() != 32) return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    return true;
}

// The number serves both as the slot in m_nodes and for stepping to the level above or below by
// subtracting or adding 1.
int index(DemoEstate::Level level) {
    return int(level);
}

// The member that lists a node's children, by the children's level.
QString childrenKey(DemoEstate::Level level) {
    switch (level) {
    case DemoEstate::Level::Phase:
        return QStringLiteral("phases");
    case DemoEstate::Level::Building:
        return QStringLiteral("buildings");
    case DemoEstate::Level::Unit:
        return QStringLiteral("units");
    case DemoEstate::Level::Floor:
        return QStringLiteral("floors");
    case DemoEstate::Level::House:
        return QStringLiteral("houses");
    // A village is not a child of another node, so it leaves the switch and takes the name after
    // it.
    case DemoEstate::Level::Village:
        break;
    }
    return QStringLiteral("villages");
}

} // namespace

// Compares with the ASCII digits, so full-width digits, spaces and a leading plus sign all fail.
bool DemoEstate::isPhoneNumber(const QString& text) {
    if (text.size() != 11) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Reads the file into an estate, stopping at the first fault with a line that names its place.
class DemoEstate::Reader final {
public:
    // Fills the given estate in place. After a failed read it is left half filled, so fromJson
    // drops it.
    explicit Reader(DemoEstate& estate)
        : m_estate(estate) {}

    bool read(const QJsonObject& root) {
        // The order matters: accounts name houses, so the villages come first, and owner audits
        // name accounts and houses, so they come last. The && chain stops at the first part that
        // fails and so keeps its error.
        return readSettings(root) && readVillages(root.value(QStringLiteral("villages"))) &&
               readAccounts(root.value(QStringLiteral("accounts"))) && readOwnerAudits(root);
    }

    QString error() const { return m_error; }

private:
    // Returns false in every case, so that a check can record its message and leave with one
    // return statement.
    bool fail(const QString& where, const QString& what) {
        m_error = where + QStringLiteral(": ") + what;
        return false;
    }

    // Copies a text member to *out. A required one must be there and not be empty; an optional one
    // may be missing, which leaves *out as it was, or be empty. A JSON null counts as present, so
    // it is refused even for an optional member.
    bool text(const QJsonObject& object, const QString& key, const QString& where, QString* out,
              bool required = true) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() && !required) return true;
        if (!value.isString()) return fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
        *out = value.toString();
        if (required && out->isEmpty()) return fail(where, QStringLiteral("\"%1\" is empty").arg(key));
        return true;
    }

    bool number(const QJsonObject& object, const QString& key, const QString& where, double* out) {
        const QJsonValue value = object.value(key);
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return fail(where, QStringLiteral("\"%1\" must be a number").arg(key));
        *out = value.toDouble();
        return true;
    }

    bool id(const QJsonObject& object, const QString& key, const QString& where, qint64* out) {
        const QJsonValue value = object.value(key);
        const double d = value.toDouble();
        // JSON numbers arrive as doubles. The limit of 9e15 lies below 2^53, up to which a double
        // holds each whole number exactly, so the conversion to qint64 loses nothing. 0, -4 and
        // 1.5 are all refused.
        if (!value.isDouble() || d < 1 || d > 9e15 || std::floor(d) != d)
            return fail(where, QStringLiteral("\"%1\" must be a positive whole number").arg(key));
        *out = qint64(d);
        return true;
    }

    // A door's "prize": {"card", "cash"}, each an object or null, and "packets", how many of it the
    // door gives (a positive whole number); none: both null, no packets.
    bool prize(const QJsonObject& door, const QString& where, QJsonObject* out, int* packets) {
        *out = {{QStringLiteral("card"), QJsonValue::Null}, {QStringLiteral("cash"), QJsonValue::Null}};
        *packets = 0;
        // The defaults are already in place here, so a door without a prize is valid and wins
        // nothing.
        if (!door.contains(QStringLiteral("prize"))) return true;
        const QJsonValue value = door.value(QStringLiteral("prize"));
        if (!value.isObject()) return fail(where, QStringLiteral("\"prize\" must be an object"));
        for (const QString& part : {QStringLiteral("card"), QStringLiteral("cash")}) {
            const QJsonValue won = value.toObject().value(part);
            // A missing part is undefined, which is neither object nor null, so a prize has to
            // spell out both "card" and "cash".
            if (!won.isObject() && !won.isNull())
                return fail(where, QStringLiteral("\"prize\".\"%1\" must be an object or null").arg(part));
            out->insert(part, won);
        }
        qint64 count = 0;
        // Going through id() means that a prize with 0 packets is refused; a door that gives
        // nothing leaves the whole "prize" out.
        if (!id(value.toObject(), QStringLiteral("packets"), where + QStringLiteral(".prize"), &count))
            return false;
        // Checked before the count is narrowed to int, which it therefore always fits.
        if (count > 100000) return fail(where, QStringLiteral("\"prize\".\"packets\" is more than 100000"));
        *packets = int(count);
        return true;
    }

    bool array(const QJsonObject& object, const QString& key, const QString& where, QJsonArray* out) {
        const QJsonValue value = object.value(key);
        if (!value.isArray()) return fail(where, QStringLiteral("\"%1\" must be an array").arg(key));
        *out = value.toArray();
        return true;
    }

    bool readSettings(const QJsonObject& root) {
        if (!text(root, QStringLiteral("smsCode"), QStringLiteral("estate"), &m_estate.m_smsCode))
            return false;
        double seconds = 0;
        if (!number(root, QStringLiteral("inviteCodeSeconds"), QStringLiteral("estate"), &seconds))
            return false;
        // The range runs from one second to one day (86400 seconds). The floor test refuses
        // fractions such as 1.5, which the conversion to int would cut to 1.
        if (seconds < 1 || seconds > 86400 || std::floor(seconds) != seconds)
            return fail(QStringLiteral("estate"), QStringLiteral("\"inviteCodeSeconds\" must be 1 to 86400"));
        m_estate.m_inviteCodeSeconds = int(seconds);
        // The same word is the member's key and the place named in error messages.
        const QString where = QStringLiteral("location");
        const QJsonValue location = root.value(where);
        if (!location.isObject()) return fail(where, QStringLiteral("must be an object"));
        const QJsonObject object = location.toObject();
        return text(object, QStringLiteral("des"), where, &m_estate.m_locationDes) &&
               number(object, QStringLiteral("lat"), where, &m_estate.m_lat) &&
               number(object, QStringLiteral("lng"), where, &m_estate.m_lng);
    }

    bool readVillages(const QJsonValue& value) {
        if (!value.isArray())
            return fail(QStringLiteral("estate"), QStringLiteral("\"villages\" must be an array"));
        const QJsonArray villages = value.toArray();
        for (qsizetype i = 0; i < villages.size(); ++i) {
            // The index counts from 0, so the second village is reported as villages[1].
            const QString where = QStringLiteral("villages[%1]").arg(i);
            if (!villages.at(i).isObject()) return fail(where, QStringLiteral("must be an object"));
            if (!readVillage(villages.at(i).toObject(), where)) return false;
        }
        return true;
    }

    // Reads the village's own fields, then its doors, then its tree of nodes. The village ends up
    // twice in the estate: as a Village in m_villages with doors and position, and as a Node at
    // the top of the structure.
    bool readVillage(const QJsonObject& object, const QString& where) {
        Village village;
        if (!id(object, QStringLiteral("id"), where, &village.id) ||
            !text(object, QStringLiteral("des"), where, &village.des) ||
            !text(object, QStringLiteral("pos"), where, &village.pos) ||
            !number(object, QStringLiteral("lat"), where, &village.lat) ||
            !number(object, QStringLiteral("lng"), where, &village.lng))
            return false;
        const bool phases = object.contains(QStringLiteral("phases"));
        // Equal answers mean that both members are there or neither is, and both cases are
        // refused. Exactly one must be present, and it decides whether the tree starts with phases
        // or with buildings.
        if (phases == object.contains(QStringLiteral("buildings")))
            return fail(where, QStringLiteral("needs either \"phases\" or \"buildings\""));
        village.hasPhases = phases;

        QJsonArray doors;
        if (!array(object, QStringLiteral("doors"), where, &doors)) return false;
        for (qsizetype i = 0; i < doors.size(); ++i) {
            const QString doorWhere = QStringLiteral("%1.doors[%2]").arg(where).arg(i);
            // An entry that is not an object turns into an empty one here and then fails on its
            // missing "did".
            const QJsonObject door = doors.at(i).toObject();
            Door d;
            double type = 0;
            double species = 0;
            if (!id(door, QStringLiteral("did"), doorWhere, &d.did) ||
                !text(door, QStringLiteral("des"), doorWhere, &d.des) ||
                !number(door, QStringLiteral("type"), doorWhere, &type) ||
                !number(door, QStringLiteral("species"), doorWhere, &species) ||
                !text(door, QStringLiteral("phone"), doorWhere, &d.phone))
                return false;
            // The set covers the doors of all villages, not just this one. DemoDoorHandlers counts
            // given packets by door id alone, so two doors with one id would share a count.
            if (m_doorIds.contains(d.did))
                return fail(doorWhere, QStringLiteral("door %1 is listed twice").arg(d.did));
            m_doorIds.insert(d.did);
            d.type = int(type);
            d.species = int(species);
            if (!prize(door, doorWhere, &d.prize, &d.packets)) return false;
            village.doors.append(d);
        }

        Node node;
        node.id = village.id;
        node.level = Level::Village;
        node.des = village.des;
        node.villageId = village.id;
        // The node has to be stored before its children are read, because readChildren writes the
        // list of child ids into the stored node.
        if (!addNode(node, where)) return false;
        // The first level is passed in rather than asked from childLevel(), which looks the
        // village up in m_villages, where it is not listed yet.
        if (!readChildren(object, node, phases ? Level::Phase : Level::Building, where)) return false;
        m_estate.m_villages.append(village);
        return true;
    }

    bool addNode(const Node& node, const QString& where) {
        QHash<qint64, Node>& level = m_estate.m_nodes[index(node.level)];
        // There is one hash per level for the whole estate. A building and a floor may both have
        // id 5, but two buildings may not, even in different villages.
        if (level.contains(node.id))
            return fail(where, QStringLiteral("id %1 is used twice on this level").arg(node.id));
        level.insert(node.id, node);
        return true;
    }

    // Reads the children of a stored node at `level` and, below them, the rest of the structure.
    bool readChildren(const QJsonObject& object, const Node& parent, Level level, const QString& where) {
        QJsonArray items;
        const QString key = childrenKey(level);
        if (!array(object, key, where, &items)) return false;
        QList<qint64> ids;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Each level extends the path of its parent, which gives places such as
            // villages[0].buildings[2].units[1].
            const QString childWhere = QStringLiteral("%1.%2[%3]").arg(where, key).arg(i);
            if (!items.at(i).isObject()) return fail(childWhere, QStringLiteral("must be an object"));
            const QJsonObject item = items.at(i).toObject();
            Node child;
            child.level = level;
            child.villageId = parent.villageId;
            // The parent's id alone is not enough to find it again, since ids repeat across
            // levels; the reader of this field must know the parent's level too.
            child.parentId = parent.id;
            if (!id(item, QStringLiteral("id"), childWhere, &child.id) ||
                !text(item, QStringLiteral("des"), childWhere, &child.des))
                return false;
            if (level == Level::House) {
                // The owner's phone is optional and may be empty; only a number that is given has
                // to have the right form.
                if (!text(item, QStringLiteral("ownerPhone"), childWhere, &child.ownerPhone, false))
                    return false;
                if (!child.ownerPhone.isEmpty() && !isPhoneNumber(child.ownerPhone))
                    return fail(childWhere, QStringLiteral("\"ownerPhone\" must be 11 digits"));
            }
            if (!addNode(child, childWhere)) return false;
            // The child is stored already when the recursion starts, as the call below needs it
            // for its own list of children. Each call goes down one level, and houses end it.
            if (level != Level::House && !readChildren(item, child, Level(index(level) + 1), childWhere))
                return false;
            ids.append(child.id);
        }
        // Writes to the node in the hash, since `parent` is only the caller's copy and does not
        // see the change. The ids keep the order of the file, and children() returns them in that
        // order.
        m_estate.m_nodes[index(parent.level)][parent.id].children = ids;
        return true;
    }

    // Reads the accounts one after the other, each with its bindings and repairs. The sets `ids`
    // and `names` span all accounts of the file, so a clash is reported at the later of the two.
    bool readAccounts(const QJsonValue& value) {
        if (!value.isArray())
            return fail(QStringLiteral("estate"), QStringLiteral("\"accounts\" must be an array"));
        const QJsonArray accounts = value.toArray();
        QSet<qint64> ids;
        QSet<QString> names;
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            const QString where = QStringLiteral("accounts[%1]").arg(i);
            const QJsonObject object = accounts.at(i).toObject();
            Account account;
            if (!id(object, QStringLiteral("id"), where, &account.id) ||
                !text(object, QStringLiteral("phone"), where, &account.phone) ||
                !text(object, QStringLiteral("username"), where, &account.username) ||
                !text(object, QStringLiteral("passwordMd5"), where, &account.passwordMd5) ||
                !text(object, QStringLiteral("demoPassword"), where, &account.demoPassword, false) ||
                !text(object, QStringLiteral("alias"), where, &account.alias) ||
                !text(object, QStringLiteral("sex"), where, &account.sex) ||
                !text(object, QStringLiteral("head"), where, &account.head, false))
                return false;
            if (ids.contains(account.id))
                return fail(where, QStringLiteral("id %1 is used twice").arg(account.id));
            const QJsonValue userCenter = object.value(QStringLiteral("userCenter"));
            if (!userCenter.isUndefined() && !userCenter.isObject())
                return fail(where, QStringLiteral("\"userCenter\" must be an object"));
            // Tested after the text checks, which only ensure that the phone is not empty.
            if (!isPhoneNumber(account.phone))
                return fail(where, QStringLiteral("\"phone\" must be 11 digits"));
            // Phone numbers and user names share one name space: "user/login" takes either.
            for (const QString& name : {account.phone, account.username})
                if (names.contains(name))
                    return fail(where, QStringLiteral("\"%1\" names two accounts").arg(name));
            if (!isLowerHexMd5(account.passwordMd5))
                return fail(where, QStringLiteral("\"passwordMd5\" must be 32 lower-case hex digits"));
            // The plain password is optional. When it is given, its MD5 must equal the stored one,
            // so that a login with the password shown for the demo matches the hash.
            if (!account.demoPassword.isEmpty() &&
                QString::fromLatin1(
                    QCryptographicHash::hash(account.demoPassword.toUtf8(), QCryptographicHash::Md5)
                        .toHex()) != account.passwordMd5)
                return fail(where, QStringLiteral("\"demoPassword\" does not match \"passwordMd5\""));
            if (account.sex != QLatin1String("0") && account.sex != QLatin1String("1"))
                return fail(where, QStringLiteral("\"sex\" must be \"0\" or \"1\""));
            // The names are added only after both were checked, so an account may use its own
            // phone number as its user name.
            ids.insert(account.id);
            names.insert(account.phone);
            names.insert(account.username);

            QList<qint64> binds;
            // Bound houses go to a local list, as they are kept in m_bindings and not in the
            // account; waiting houses stay in the account itself.
            if (!houses(object, QStringLiteral("binds"), where, &binds) ||
                !houses(object, QStringLiteral("waiting"), where, &account.waiting))
                return false;
            // A house is either bound or waiting for one account. bind() keeps the same rule later
            // by taking the house off the waiting list.
            for (qint64 hid : account.waiting)
                if (binds.contains(hid))
                    return fail(where, QStringLiteral("house %1 is both bound and waiting").arg(hid));
            // The account is copied into the list here, so a change to the local variable after
            // this line would be lost.
            m_estate.m_accounts.append(account);
            for (qint64 hid : binds)
                m_estate.bind(account.id, hid);
            // Must follow the binding above, because each repair is checked against the bindings
            // of its account.
            if (!readRepairs(object, account.id, where)) return false;
        }
        return true;
    }

    // An account's "repairs" (optional), each for one of its bound houses, oldest first.
    bool readRepairs(const QJsonObject& account, qint64 uid, const QString& where) {
        if (!account.contains(QStringLiteral("repairs"))) return true;
        QJsonArray items;
        if (!array(account, QStringLiteral("repairs"), where, &items)) return false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString itemWhere = where + QStringLiteral(".repairs[%1]").arg(i);
            const QJsonObject object = items.at(i).toObject();
            Repair repair;
            repair.uid = uid;
            double type = 0;
            double status = 0;
            QJsonArray photos;
            // All of these members are required, "photos" too, though its list may be empty.
            if (!id(object, QStringLiteral("house"), itemWhere, &repair.hid) ||
                !number(object, QStringLiteral("type"), itemWhere, &type) ||
                !number(object, QStringLiteral("status"), itemWhere, &status) ||
                !text(object, QStringLiteral("cnt"), itemWhere, &repair.cnt) ||
                !text(object, QStringLiteral("call"), itemWhere, &repair.call) ||
                !text(object, QStringLiteral("mobile"), itemWhere, &repair.mobile) ||
                !text(object, QStringLiteral("time"), itemWhere, &repair.time) ||
                !array(object, QStringLiteral("photos"), itemWhere, &photos))
                return false;
            if (!m_estate.isBound(uid, repair.hid))
                return fail(itemWhere,
                            QStringLiteral("house %1 is not bound to the account").arg(repair.hid));
            // The comparisons are done on the double, before narrowing, so 2.5 is refused instead
            // of becoming 2.
            if (type < 1 || type > 3 || std::floor(type) != type)
                return fail(itemWhere, QStringLiteral("\"type\" must be 1, 2 or 3"));
            if (status < 0 || status > 3 || std::floor(status) != status)
                return fail(itemWhere, QStringLiteral("\"status\" must be 0 to 3"));
            repair.type = int(type);
            repair.status = int(status);
            for (const QJsonValue& photo : photos) {
                if (!photo.isString() || photo.toString().isEmpty())
                    return fail(itemWhere, QStringLiteral("\"photos\" must hold file paths"));
                repair.photos.append(photo.toString());
            }
            // The estate assigns the id, so repairs are numbered in file order over all accounts.
            // Appending oldest first is what lets repairsOf() return the newest first by walking
            // backwards.
            m_estate.addRepair(repair);
        }
        return true;
    }

    // The owner-verification requests ("ownerAudits", none when it is missing): each of an account
    // and a house of the estate, "audit" 0, 1 or 2.
    bool readOwnerAudits(const QJsonObject& root) {
        // A missing list is fine and leaves the estate without audits; a list that is there but is
        // not an array is an error.
        if (!root.contains(QStringLiteral("ownerAudits"))) return true;
        QJsonArray audits;
        if (!array(root, QStringLiteral("ownerAudits"), QStringLiteral("estate"), &audits)) return false;
        for (qsizetype i = 0; i < audits.size(); ++i) {
            const QString where = QStringLiteral("ownerAudits[%1]").arg(i);
            const QJsonObject object = audits.at(i).toObject();
            OwnerAudit audit;
            double state = 0;
            // "auditorName" and "reason" may be missing, and then stay as empty as a new
            // OwnerAudit has them; the other members are required.
            if (!id(object, QStringLiteral("uid"), where, &audit.uid) ||
                !id(object, QStringLiteral("house"), where, &audit.hid) ||
                !text(object, QStringLiteral("ownerName"), where, &audit.ownerName) ||
                !text(object, QStringLiteral("phone"), where, &audit.phone) ||
                !number(object, QStringLiteral("audit"), where, &state) ||
                !text(object, QStringLiteral("auditorName"), where, &audit.auditorName, false) ||
                !text(object, QStringLiteral("createTime"), where, &audit.createTime) ||
                !text(object, QStringLiteral("reason"), where, &audit.reason, false))
                return false;
            // Works because readAccounts has finished, so the account may stand anywhere in the
            // file's list.
            if (!m_estate.account(audit.uid))
                return fail(where, QStringLiteral("no account %1").arg(audit.uid));
            if (!m_estate.node(Level::House, audit.hid))
                return fail(where, QStringLiteral("no house %1").arg(audit.hid));
            if (!isPhoneNumber(audit.phone))
                return fail(where, QStringLiteral("\"phone\" must be 11 digits"));
            // Comparing with the three values covers the range and the fraction at once: 3, -1 and
            // 0.5 all fail.
            if (state != 0 && state != 1 && state != 2)
                return fail(where, QStringLiteral("\"audit\" must be 0, 1 or 2"));
            audit.audit = int(state);
            m_estate.addOwnerAudit(audit);
        }
        return true;
    }

    // A list of house ids, each of an existing house and none twice.
    bool houses(const QJsonObject& object, const QString& key, const QString& where, QList<qint64>* out) {
        QJsonArray items;
        if (!array(object, key, where, &items)) return false;
        const QString listWhere = where + u'.' + key;
        for (const QJsonValue& item : items) {
            const double d = item.toDouble();
            const qint64 hid = qint64(d);
            // The floor test comes before the lookup because the conversion cuts fractions: 12.5
            // would otherwise pass as house 12. The message prints the item as it stands in the
            // file, so a wrong type shows up too.
            if (!item.isDouble() || std::floor(d) != d || !m_estate.node(Level::House, hid))
                return fail(listWhere, QStringLiteral("no house %1").arg(item.toVariant().toString()));
            // `out` doubles as the record of what was seen, so the caller has to pass an empty
            // list.
            if (out->contains(hid))
                return fail(listWhere, QStringLiteral("house %1 is listed twice").arg(hid));
            out->append(hid);
        }
        return true;
    }

    DemoEstate& m_estate;
    QString m_error;
    QSet<qint64> m_doorIds;
};

// Builds the estate in three stages: parse the JSON, let Reader check and store the structure,
// then read the opinions. A failure in any of them returns nullopt, so no half-built estate gets
// out. `error` may be null when the caller needs no reason.
std::optional<DemoEstate> DemoEstate::fromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // Two cases share this branch: text that does not parse, reported with its offset, and
        // valid JSON whose top is not an object, such as an array.
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? QStringLiteral("not JSON: %1 at offset %2")
                               .arg(parseError.errorString())
                               .arg(parseError.offset)
                         : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    DemoEstate estate;
    Reader reader(estate);
    if (!reader.read(document.object())) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    // The opinions are checked against the accounts and villages just read, so this can only come
    // after Reader has succeeded. They get the sets of ids and not the estate itself.
    DemoOpinions::KnownIds known;
    // as_const makes the loop use the list's const iterators; otherwise Qt might detach the
    // container for a loop that only reads.
    for (const Account& account : std::as_const(estate.m_accounts))
        known.accounts.insert(account.id);
    for (const Village& village : std::as_const(estate.m_villages))
        known.villages.insert(village.id);
    std::optional<DemoOpinions> opinions = DemoOpinions::fromJson(document.object(), known, error);
    if (!opinions) return std::nullopt;
    estate.m_opinions = std::move(*opinions);
    return estate;
}

// Shows the moment on a clock fixed at UTC+8 (28800 seconds), whatever the zone of the machine and
// without daylight saving. 20:00 UTC becomes 04:00 of the next day.
QString DemoEstate::estateTime(const QDateTime& moment, const QString& format) {
    return moment.toTimeZone(QTimeZone(8 * 3600)).toString(format);
}

std::optional<DemoEstate> DemoEstate::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // A local text takes the reason, so that the path can be put in front of it and a null `error`
    // needs no care in the parsing.
    QString reason;
    std::optional<DemoEstate> estate = fromJson(file.readAll(), &reason);
    if (!estate && error) *error = QStringLiteral("%1: %2").arg(path, reason);
    return estate;
}

// --- accounts ---

std::optional<DemoEstate::Account> DemoEstate::account(qint64 uid) const {
    // The result is a copy, so changing it leaves the estate as it is; use the setters for that.
    for (const Account& account : m_accounts)
        if (account.id == uid) return account;
    return std::nullopt;
}

// Accepts a phone number or a user name and returns the first account that matches. The reader
// refuses a file in which one text names two accounts, so for loaded accounts there is one match
// at most.
std::optional<DemoEstate::Account> DemoEstate::accountNamed(const QString& name) const {
    for (const Account& account : m_accounts)
        if (account.phone == name || account.username == name) return account;
    return std::nullopt;
}

// Compares the phone alone, so a number that is merely some account's user name finds nothing.
std::optional<DemoEstate::Account> DemoEstate::accountWithPhone(const QString& phone) const {
    for (const Account& account : m_accounts)
        if (account.phone == phone) return account;
    return std::nullopt;
}

// Overwrites any id the caller has set with the highest one plus 1: after 3 and 8 comes 9, and the
// first account of an empty list gets 1. The new id is returned because the caller's own copy does
// not receive it.
qint64 DemoEstate::addAccount(Account account) {
    qint64 last = 0;
    for (const Account& a : m_accounts)
        last = qMax(last, a.id);
    account.id = last + 1;
    m_accounts.append(account);
    return account.id;
}

// An unknown account is ignored without a sign to the caller, as in the setters below.
void DemoEstate::setPasswordMd5(qint64 uid, const QString& passwordMd5) {
    if (Account* account = findAccount(uid)) {
        account->passwordMd5 = passwordMd5;
        account->demoPassword.clear(); // no longer known in plain text
    }
}

// Stores the text as given; the check for 11 digits belongs to the reader and does not run here.
void DemoEstate::setPhone(qint64 uid, const QString& phone) {
    if (Account* account = findAccount(uid)) account->phone = phone;
}

void DemoEstate::setAlias(qint64 uid, const QString& alias) {
    if (Account* account = findAccount(uid)) account->alias = alias;
}

void DemoEstate::setSex(qint64 uid, const QString& sex) {
    if (Account* account = findAccount(uid)) account->sex = sex;
}

void DemoEstate::setHead(qint64 uid, const QString& head) {
    if (Account* account = findAccount(uid)) account->head = head;
}

// Points into m_accounts, so the result holds only until the list changes, for instance through
// addAccount(). Use it at once and do not keep it. Null means that there is no such account.
DemoEstate::Account* DemoEstate::findAccount(qint64 uid) {
    for (Account& account : m_accounts)
        if (account.id == uid) return &account;
    return nullptr;
}

// --- villages and their structure ---

std::optional<DemoEstate::Village> DemoEstate::village(qint64 vid) const {
    // Returns a copy with all its doors; callers must test for nullopt, as ids often come straight
    // from a request.
    for (const Village& village : m_villages)
        if (village.id == vid) return village;
    return std::nullopt;
}

QString DemoEstate::villageName(qint64 vid) const {
    const std::optional<Village> found = village(vid);
    // An unknown village gives an empty text, so a caller that must tell the cases apart should
    // use village() instead.
    return found ? found->des : QString();
}

std::optional<DemoEstate::Node> DemoEstate::node(Level level, qint64 id) const {
    const int i = index(level);
    // Callers compute levels by adding or subtracting 1, so the number may leave the slots in use;
    // this keeps the array access below within them.
    if (i < 1 || i > 6) return std::nullopt;
    const auto it = m_nodes[i].constFind(id);
    if (it == m_nodes[i].constEnd()) return std::nullopt;
    return *it;
}

// Most levels have a fixed level beneath them, but below a village come phases or buildings, and
// only the Village record knows which. Not meant for houses, which have nothing below; children()
// returns before asking.
DemoEstate::Level DemoEstate::childLevel(const Node& node) const {
    if (node.level == Level::Village) {
        const std::optional<Village> v = village(node.id);
        return v && v->hasPhases ? Level::Phase : Level::Building;
    }
    return Level(index(node.level) + 1);
}

QList<DemoEstate::Node> DemoEstate::children(const Node& node) const {
    QList<Node> out;
    if (node.level == Level::House) return out;
    const Level level = childLevel(node);
    // Child ids are looked up on the level found above, since an id alone does not identify a
    // node. The order is that of the file.
    for (qint64 id : node.children)
        if (std::optional<Node> child = this->node(level, id)) out.append(*child);
    return out;
}

// Builds the house's address by climbing from the house to the top of its village and putting each
// name in front. Floors are left out: P1, B2, U3, F4 and 401 give "P1B2U3401". An unknown house
// gives an empty text.
QString DemoEstate::houseText(qint64 hid) const {
    QStringList names;
    std::optional<Node> current = node(Level::House, hid);
    while (current && current->level != Level::Village) {
        if (current->level != Level::Floor) names.prepend(current->des);
        const std::optional<Village> v = village(current->villageId);
        // The climb ends at the phase or, in a village without phases, at the building. Such a
        // building's parentId is a village id, so going on would look that number up among the
        // phases and might pick up one of another village.
        const bool top =
            current->level == Level::Phase || (current->level == Level::Building && v && !v->hasPhases);
        if (top) break;
        // parentId is only meaningful together with the level above the current one, so both go
        // into the lookup.
        current = node(Level(index(current->level) - 1), current->parentId);
    }
    return names.join(QString());
}

// Combines the house's address text with its village's name and position; "pos", "lat" and "lng"
// are those of the village, as houses have none of their own. The map is empty when the house or
// its village is unknown.
QVariantMap DemoEstate::houseRecord(qint64 hid) const {
    const std::optional<Node> house = node(Level::House, hid);
    if (!house) return {};
    const std::optional<Village> v = village(house->villageId);
    if (!v) return {};
    return {{QStringLiteral("hid"), hid},    {QStringLiteral("vid"), v->id},
            {QStringLiteral("des"), v->des}, {QStringLiteral("det"), houseText(hid)},
            {QStringLiteral("pos"), v->pos}, {QStringLiteral("lat"), v->lat},
            {QStringLiteral("lng"), v->lng}};
}

// --- bindings ---

QList<DemoEstate::Binding> DemoEstate::bindingsOf(qint64 uid) const {
    QList<Binding> out;
    // Bindings are appended with rising ids and removal keeps their order, so the result runs from
    // the oldest to the newest.
    for (const Binding& b : m_bindings)
        if (b.uid == uid) out.append(b);
    return out;
}

QList<DemoEstate::Binding> DemoEstate::bindingsOn(qint64 hid) const {
    QList<Binding> out;
    // There can be several, since bind() rules out only a second binding of the same account to
    // the same house.
    for (const Binding& b : m_bindings)
        if (b.hid == hid) out.append(b);
    return out;
}

std::optional<DemoEstate::Binding> DemoEstate::binding(qint64 bid) const {
    for (const Binding& b : m_bindings)
        if (b.bid == bid) return b;
    return std::nullopt;
}

bool DemoEstate::isBound(qint64 uid, qint64 hid) const {
    for (const Binding& b : m_bindings)
        if (b.uid == uid && b.hid == hid) return true;
    return false;
}

// Calling it again for the same pair changes nothing and returns the existing binding with its old
// id, so a pair never appears twice.
DemoEstate::Binding DemoEstate::bind(qint64 uid, qint64 hid) {
    for (const Binding& b : m_bindings)
        if (b.uid == uid && b.hid == hid) return b;
    // Binding ends the wait, which keeps a house from being both bound and waiting for this
    // account.
    if (Account* account = findAccount(uid)) account->waiting.removeAll(hid);
    // The counter only goes up, so an id freed by unbind() is not given out again: binding the
    // same house anew yields a new one.
    const Binding binding{m_nextBid++, uid, hid};
    m_bindings.append(binding);
    return binding;
}

bool DemoEstate::unbind(qint64 bid) {
    for (qsizetype i = 0; i < m_bindings.size(); ++i) {
        if (m_bindings.at(i).bid == bid) {
            // Returning right after the removal matters, as the later entries have moved down by
            // one and the index no longer fits. The house does not go back to the waiting list.
            m_bindings.removeAt(i);
            return true;
        }
    }
    return false;
}

// --- owner verification ---

QList<DemoEstate::OwnerAudit> DemoEstate::ownerAuditsOf(qint64 uid) const {
    QList<OwnerAudit> out;
    for (const OwnerAudit& audit : m_ownerAudits)
        if (audit.uid == uid) out.append(audit);
    return out;
}

qint64 DemoEstate::addOwnerAudit(OwnerAudit audit) {
    // The id is the position counted from 1, so the third audit gets 3. It stays unique only as
    // long as audits are appended and not removed; any id the caller set is replaced.
    audit.id = m_ownerAudits.size() + 1;
    m_ownerAudits.append(audit);
    return audit.id;
}

// --- repair requests ---

QList<DemoEstate::Repair> DemoEstate::repairsOf(qint64 uid) const {
    QList<Repair> out;
    // Repairs are stored in the order they were added, so the reverse walk puts the newest first.
    for (auto it = m_repairs.crbegin(); it != m_repairs.crend(); ++it)
        if (it->uid == uid) out.append(*it);
    return out;
}

// Returns the stored record with its new id, which the caller needs for a later setRepairPhotos().
// The argument is a copy, so the caller's own object keeps its old id.
DemoEstate::Repair DemoEstate::addRepair(Repair repair) {
    repair.id = m_nextRepairId++;
    m_repairs.append(repair);
    return repair;
}

void DemoEstate::setRepairPhotos(qint64 id, const QStringList& photos) {
    // Replaces the whole list instead of adding to it, so callers pass all photos that should
    // remain. An unknown id changes nothing.
    for (Repair& repair : m_repairs)
        if (repair.id == id) repair.photos = photos;
}
