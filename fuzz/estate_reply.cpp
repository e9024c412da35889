// The estate's lists as the account pages read them, each with what the app keeps of it. The first
// byte chooses the reply (its value modulo 8, then modulo the kinds: "0" to "3" in the corpus), the
// rest is the body:
// 0 the villages near the phone or found by name ("village/nearby", "village/search"): every row's
//   name and position, every village chosen in turn (the recent villages, the selected village:
//   PVchangeResidentialViewController::selectedVillageOf);
// 1 a level of the estate's structure ("village/struct/load": "result"."result", each row's name);
// 2 the bound houses ("user/req/binds", a list, or {"bind", "unbind"} as the village manager asks),
//   kept as the user record's "bind" and read back as the pages read it (the last house of each
//   village, its recent-village record, the house in the selected village);
// 3 the user's houses with their members ("owner/bind/info"), read as the invite page's own rooms
//   (PVChooseVillageViewController::ownRooms).
// Whatever the body, nothing crashes; the recent villages never hold two of the same id and hold
// every village chosen; the selected village is the one chosen last; the bind list kept is the one
// received and reads back the same at the next launch; the last houses of the villages are houses
// of the list, one per village; and every own room is the user's own member record.
#include "ServerReply.h"
#include "account/AccountSupport.h"
#include "account/PVChooseVillageViewController.h"
#include "account/PVchangeResidentialViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "property/PropertyListPage.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QSet>

namespace {
enum Kind { Villages, Structure, Binds, HouseMembers, kKinds };

const QString kUserId = QStringLiteral("10001");

void logIn() {
    UserInfoHelper::share()->saveUserInfoWith(
        {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), kUserId}}},
         {QStringLiteral("bind"), QVariantList{}}});
    UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
}

QString idOf(const QVariant& record, const char* key) {
    return Values::textOrEmpty(record.toMap(), key);
}

void chooseVillages(const QVariantList& villages) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(UserDefaultsKeys::UserCommonInfo);
    UserInfoHelper* user = UserInfoHelper::share();
    for (const QVariant& entry : villages) {
        const QVariantMap village = entry.toMap();
        // The row as the list shows it.
        Values::textOrEmpty(village, "des");
        Values::textOrEmpty(village, "pos");
        AccountSupport::addRecentVillage(village);
        user->saveSelectVillageDic(PVchangeResidentialViewController::selectedVillageOf(village));
        FUZZ_CHECK(user->getSelectVillageId() == idOf(village, "id"));
    }
    QSet<QString> ids;
    for (const QVariant& recent : defaults->arrayForKey(UserDefaultsKeys::UserCommonInfo)) {
        const QString id = idOf(recent, "id");
        FUZZ_CHECK(!ids.contains(id));
        ids.insert(id);
    }
    for (const QVariant& village : villages)
        FUZZ_CHECK(ids.contains(idOf(village, "id")));
}

void keepBinds(const QVariant& result) {
    // The village manager asks for {"bind", "unbind"}, the other pages for the list itself.
    const bool manager = result.typeId() == QMetaType::QVariantMap;
    const QVariant bind = manager ? result.toMap().value(QStringLiteral("bind")).toList() : result;
    UserInfoHelper* user = UserInfoHelper::share();
    user->changeUserInfoOrBindInfoWith(bind, QStringLiteral("bind"));
    const QVariantList kept = user->getBindInfo();
    if (bind.isValid())
        FUZZ_CHECK(kept == (bind.typeId() == QMetaType::QVariantList ? bind.toList() : QVariantList()));
    Fuzz::relaunch();
    FUZZ_CHECK(UserInfoHelper::share()->getBindInfo() == kept);

    const QVariantList last = AccountSupport::lastHousePerVillage(kept);
    QSet<QString> villages;
    for (const QVariant& house : last) {
        FUZZ_CHECK(kept.contains(house));
        FUZZ_CHECK(!villages.contains(idOf(house, "vid")));
        villages.insert(idOf(house, "vid"));
        AccountSupport::recentVillageOf(house.toMap());
    }
    for (const QVariant& house : kept)
        FUZZ_CHECK(villages.contains(idOf(house, "vid")));
    FUZZ_CHECK(PropertyListPage::hasBoundHouse() == !kept.isEmpty());
    if (!kept.isEmpty()) {
        const QVariantMap house = PropertyListPage::inSelectedVillage(kept);
        FUZZ_CHECK(house.isEmpty() || kept.contains(house));
    }
}

void readOwnRooms(const QVariant& result) {
    const QVariantList houses = result.toList();
    const QVariantList rooms = PVChooseVillageViewController::ownRooms(houses, kUserId);
    FUZZ_CHECK(rooms.size() <= houses.size());
    for (const QVariant& room : rooms)
        FUZZ_CHECK(idOf(room, "rid") == kUserId);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The resident logged in, once: each reply changes only what it stores.
    static const bool loggedIn = [] {
        Fuzz::freshState();
        logIn();
        return true;
    }();
    Q_UNUSED(loggedIn);
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    const QVariant result = input->envelope.value(ReplyEnvelope::Result);
    switch (input->kind) {
    case Villages:
        chooseVillages(result.toList());
        break;
    case Structure:
        for (const QVariant& row : result.toMap().value(ReplyEnvelope::Result).toList())
            Values::textOrEmpty(row.toMap(), "des");
        break;
    case Binds:
        keepBinds(result);
        break;
    case HouseMembers:
        readOwnRooms(result);
        break;
    }
    return 0;
}
