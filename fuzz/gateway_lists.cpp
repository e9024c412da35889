// The gateway's list answers as the smart-home pages read them (GatewayCodec::decode, then
// the object store's smart-home rows and the records the pages make of them). The first byte
// chooses the answer (its value modulo 8, then modulo the kinds: "0" to "2" in the corpus), the
// rest is the message:
// 0 the home page's "CNT": the rooms ("DA"."CR", flag "UF") and the shortcuts ("DA"."CD"), read back
//   as the page's rooms (SmartHomePageSupport::roomsFromStore) and shortcut rows;
// 1 the scene room's "LCD": the common, linkage and timed scenes ("SL", "AL", "TL", flag "UF"), read
//   back as scene records in their groups (PVNewSceneListTVC::storedScenes);
// 2 a room's "LCD": its devices ("DL"), read back as device records in their groups
//   (GroupedTableRows::groupStoredDevices).
// Answers whose "RS" is not "200" or "201" are stored by none of them. Whatever the bytes, nothing
// crashes; the stored rooms are exactly the rooms of the list that have an id; no more scenes are
// stored than the lists hold, and no scene or device is in two groups.
#include "FuzzSupport.h"
#include "gateway/GatewayCodec.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/PVSHGroup.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "smarthome/pages/GroupedTableRows.h"
#include "smarthome/pages/PVNewSceneListTVC.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QSet>

namespace {
enum Kind { HomePage, Scenes, RoomDevices, kKinds };

const QString kSceneRoom = QStringLiteral("1");
const QString kRoom = QStringLiteral("3");

// The demo resident in house 301 of village 12, with a gateway.
void enterHouse() {
    UserInfoHelper::share()->saveUserInfoWith(
        {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), QStringLiteral("88")}}},
         {QStringLiteral("bind"), QVariantList{QVariantMap{{QStringLiteral("hid"), QStringLiteral("301")},
                                                           {QStringLiteral("vid"), QStringLiteral("12")}}}}});
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
    defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
    FUZZ_CHECK(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
}

qsizetype groupedCount(const QList<PVSHGroup>& groups) {
    qsizetype count = 0;
    for (const PVSHGroup& group : groups)
        count += group.count();
    return count;
}

void takeHomePage(const QVariantMap& da) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    const QVariantList rooms = da.value(QStringLiteral("CR")).toList();
    store->SaveOrUpdateSmartHomeRoomData(rooms, da.value(QStringLiteral("UF")));
    QSet<QString> listed;
    for (const QVariant& room : rooms) {
        const QVariant id = room.toMap().value(QStringLiteral("RI"));
        if (room.typeId() == QMetaType::QVariantMap && !Foundation::isNil(id))
            listed.insert(Foundation::describe(id));
    }
    QSet<QString> stored;
    for (const QVariantMap& row : store->getSmartHomeRoomData())
        stored.insert(Values::textOrEmpty(row, "ri"));
    FUZZ_CHECK(stored == listed);
    SmartHomePageSupport::roomsFromStore();

    store->SaveSmartHomeShortCut(da.value(QStringLiteral("CD")).toList());
    for (const QVariantMap& row : store->getSmartHomeShortCutVidHid())
        for (const char* key : {"ct", "di", "dn", "ds", "dt", "ii"})
            Values::textOrEmpty(row, key);
}

void takeScenes(const QVariantMap& da) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    const QVariantList common = da.value(QStringLiteral("SL")).toList();
    const QVariantList linkage = da.value(QStringLiteral("AL")).toList();
    const QVariantList timed = da.value(QStringLiteral("TL")).toList();
    store->saveSmartHomeAllSceneData(common, linkage, timed, da.value(QStringLiteral("UF")));
    store->updateRoomDataUpdataFlag(kSceneRoom, da.value(QStringLiteral("UF")));
    const PVSHScene::List scenes = PVNewSceneListTVC::storedScenes();
    FUZZ_CHECK(scenes.size() <= common.size() + linkage.size() + timed.size());
    FUZZ_CHECK(groupedCount(PVSHGroup::makeGroupWithSceneArr(scenes)) <= scenes.size());
}

void takeRoomDevices(const QVariantMap& da) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->saveRoomEquipmentData(da.value(QStringLiteral("DL")).toList(), kRoom);
    store->updateRoomDataUpdataFlag(kRoom, da.value(QStringLiteral("UF")));
    PVSHDevice::List devices;
    const QList<PVSHGroup> groups = GroupedTableRows::groupStoredDevices(kRoom, &devices);
    FUZZ_CHECK(devices.size() == store->getRoomEquipmentData(kRoom).size());
    FUZZ_CHECK(groupedCount(groups) <= devices.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool inHouse = (Fuzz::freshState(), enterHouse(), true);
    Q_UNUSED(inHouse);
    const std::optional<Fuzz::Choice> input = Fuzz::choose(data, size, kKinds);
    if (!input) return 0;
    const std::optional<QVariantMap> message = GatewayCodec::decode(input->rest);
    if (!message) return 0;
    const QString rs = Foundation::textOf(message->value(QStringLiteral("RS")));
    if (rs != QLatin1String("200") && rs != QLatin1String("201")) return 0;
    const QVariantMap da = message->value(QStringLiteral("DA")).toMap();
    switch (input->kind) {
    case HomePage:
        takeHomePage(da);
        break;
    case Scenes:
        takeScenes(da);
        break;
    case RoomDevices:
        takeRoomDevices(da);
        break;
    }
    return 0;
}
