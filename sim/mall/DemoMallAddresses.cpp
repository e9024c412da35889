/*
 * Loads the demo mall's root once, copies its addresses into an in-memory book and registers
 * handlers that read and change that book. The handlers share one AddressBook through a shared
 * pointer, so an address added by one request is seen by the next list request, while the region
 * and village tables are captured as fixed copies. Delete and update receive only an address id,
 * so they search the accounts through eachAddress; listing and adding go straight to the account
 * named by "userId". The caller gets a read-only view of the same live book.
 */
#include "sim/mall/DemoMallAddresses.h"

#include "sim/mall/DemoMall.h"
#include "sim/mall/MallApiServerSim.h"

#include <memory>

namespace DemoMallAddresses {

namespace {
const QString kId = QStringLiteral("id");
const QString kUserId = QStringLiteral("userId");
const QString kVillageId = QStringLiteral("villageId");
const QString kVillageName = QStringLiteral("villageName");
const QString kIsDefault = QStringLiteral("isDefault");

// The addresses by account id, and the next id to give.
struct AddressBook {
    // Each value is a QVariantList of address maps under its account id; an absent account reads
    // as an empty list.
    QVariantMap byAccount;
    // The first added address gets "6001", the next "6002". Ids in the data have to stay out of
    // this range, because delete and update act on the first match.
    qint64 nextId = 6001;
};

// Calls `visit` with each address of every account (it may change the list), stopping when it
// returns true; the lists are kept as `visit` leaves them.
template <class Visit> bool eachAddress(AddressBook& book, Visit visit) {
    // The list is taken out as a copy, so `visit` works on the copy and the map changes only at
    // the write-back. The size is read again on each step because `visit` may remove an entry; a
    // visitor that removes one must return true, or the entry that moves into its place is
    // skipped.
    for (auto account = book.byAccount.begin(); account != book.byAccount.end(); ++account) {
        QVariantList list = account.value().toList();
        bool stop = false;
        for (int index = 0; index < list.size() && !stop; ++index)
            stop = visit(list, index);
        // Written back before the stop check, otherwise the change that made `visit` stop would be
        // lost.
        account.value() = list;
        if (stop) return true;
    }
    return false;
}

// `villages` runs parallel to `groups` and gives the position of each village's group. Addresses
// in villages A, B, A become two groups, A with two addresses and B with one; the group's name
// comes from the village's first address.
QVariantList groupsOf(const QVariantList& addresses) {
    QVariantList groups;
    QStringList villages;
    for (const QVariant& value : addresses) {
        const QVariantMap address = value.toMap();
        const QString village = address.value(kVillageId).toString();
        qsizetype index = villages.indexOf(village);
        if (index < 0) {
            villages << village;
            groups << QVariantMap{{kVillageName, address.value(kVillageName)},
                                  {QStringLiteral("data"), QVariantList()}};
            index = groups.size() - 1;
        }
        // A QVariant hands out its map by value, so the group is taken out, extended and put back
        // at the same index.
        QVariantMap group = groups.at(index).toMap();
        group.insert(QStringLiteral("data"), group.value(QStringLiteral("data")).toList() << address);
        groups[index] = group;
    }
    return groups;
}
} // namespace

Book serveBook(MallApiServerSim* mallApi, const QString& path) {
    const std::optional<QVariantMap> read =
        DemoMall::readRoot(path.isEmpty() ? DemoMall::kResourcePath : path);
    // Returns before any route is registered, which is what makes serve() answer false.
    if (!read) return nullptr;
    const QVariantMap& root = *read;
    // Every address handler captures this pointer, so the book lives as long as a handler or the
    // returned Book holds it.
    auto book = std::make_shared<AddressBook>();
    book->byAccount = root.value(QStringLiteral("addresses")).toMap();
    const QVariantMap regions = root.value(QStringLiteral("regions")).toMap();
    const QVariantMap villages = root.value(QStringLiteral("countyVillages")).toMap();
    const QString post = QStringLiteral("POST");
    const auto ok = [mallApi](const QVariant& data) {
        return SimResponse::json(mallApi->successEnvelope(data));
    };
    const auto unknown = [mallApi] {
        return SimResponse::json(mallApi->messageEnvelope(kRefusedCode, kNoSuchAddress));
    };

    mallApi->route(post,
                   mallApi->fullPath(QStringLiteral("delivery/address/delivery/address/village/addresses")),
                   [book, ok](const SimRequest& r) {
                       QVariantList shown;
                       for (const QVariant& address : book->byAccount.value(r.bodyField(kUserId)).toList())
                           if (address.toMap().value(kVillageId).toString() == r.bodyField(kVillageId))
                               shown << address;
                       return ok(shown);
                   });
    mallApi->route(post, mallApi->fullPath(QStringLiteral("delivery/address/load/addresses")),
                   [book, ok](const SimRequest& r) {
                       return ok(groupsOf(book->byAccount.value(r.bodyField(kUserId)).toList()));
                   });
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("delivery/address/delete/one")),
        [book, ok, unknown](const SimRequest& r) {
            const QString id = r.bodyField(kId);
            // Returning true straight after the removal ends the scan, so the index is not used on
            // the shortened list.
            const bool found = eachAddress(*book, [&](QVariantList& list, int index) {
                if (list.at(index).toMap().value(kId).toString() != id) return false;
                list.removeAt(index);
                return true;
            });
            return found ? ok(QVariant()) : unknown();
        },
        SimRoute::Effect::Changes);
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("delivery/address/update/one")),
        [book, ok, unknown](const SimRequest& r) {
            const QVariantMap sent = r.bodyFields();
            const QString id = sent.value(kId).toString();
            QString owner;
            QString village;
            // Merges the sent keys into the stored address, as text, leaving its id alone. Owner
            // and village are read after the merge, so a request that also changes the village
            // clears the defaults of the new village, not the old one.
            const bool found = eachAddress(*book, [&](QVariantList& list, int index) {
                QVariantMap address = list.at(index).toMap();
                if (address.value(kId).toString() != id) return false;
                for (auto it = sent.cbegin(); it != sent.cend(); ++it)
                    if (it.key() != kId) address.insert(it.key(), it.value().toString());
                list[index] = address;
                owner = address.value(kUserId).toString();
                village = address.value(kVillageId).toString();
                return true;
            });
            if (!found) return unknown();
            if (sent.value(kIsDefault).toString() == QLatin1String("1")) {
                // A second pass over all accounts, hence the constant false. It skips the updated
                // id: with addresses 1 and 2 in one village, making 2 the default sets 1 to "-1"
                // and leaves 2 at "1".
                eachAddress(*book, [&](QVariantList& list, int index) {
                    QVariantMap address = list.at(index).toMap();
                    if (address.value(kId).toString() != id && address.value(kUserId).toString() == owner &&
                        address.value(kVillageId).toString() == village) {
                        address.insert(kIsDefault, QStringLiteral("-1"));
                        list[index] = address;
                    }
                    return false;
                });
            }
            return ok(QVariant());
        },
        SimRoute::Effect::Changes);
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("delivery/address/add/address")),
        [book, ok](const SimRequest& r) {
            QVariantMap address;
            const QVariantMap sent = r.bodyFields();
            for (auto it = sent.cbegin(); it != sent.cend(); ++it)
                address.insert(it.key(), it.value().toString());
            // The id and the default flag are set after the sent fields are copied, so values sent
            // for them are overwritten.
            address.insert(kId, QString::number(book->nextId++));
            address.insert(kIsDefault, QStringLiteral("-1"));
            const QString owner = address.value(kUserId).toString();
            // An account without addresses yields an empty list here, so its first address also
            // creates its entry.
            book->byAccount.insert(owner, book->byAccount.value(owner).toList() << address);
            return ok(QVariant());
        },
        SimRoute::Effect::Changes);
    mallApi->route(post, mallApi->fullPath(QStringLiteral("ci/region/load/kids")),
                   [regions, ok](const SimRequest& r) {
                       return ok(regions.value(r.bodyField(QStringLiteral("pid"))).toList());
                   });
    mallApi->route(post, mallApi->fullPath(QStringLiteral("ci/village/loadbycounty")),
                   [villages, ok](const SimRequest& r) {
                       return ok(villages.value(r.bodyField(QStringLiteral("countyId"))).toList());
                   });
    // The aliasing constructor points at the map but shares ownership of the whole AddressBook.
    // Readers therefore see later changes, and the const type keeps them from making their own.
    return Book(book, &book->byAccount);
}

} // namespace DemoMallAddresses
