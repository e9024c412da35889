// The object store opened on a damaged file: whatever the file holds, opening never crashes, the
// store then runs on a file (the one given, or a fresh one with the given one moved aside), every
// entity reads, and a write is there to count. Before each input the store is closed and its folder
// emptied (the file, one moved aside, journals): the rest of the app stays as the first input found
// it, since the store is all an input fills.
#include "FuzzSupport.h"
#include "store/ObjectStore.h"
#include "store/StoreModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QByteArray storeBytes() {
    ObjectStore::cleanUp();
    QFile file(ObjectStore::defaultStore()->storePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

NW_FUZZ_SEEDS {
    ObjectStore* store = ObjectStore::defaultStore();
    store->count(StoreModel::AlarmMsg);
    const QByteArray empty = storeBytes();
    store->insert(StoreModel::NewDoorData, {{{"commId", "12"}, {"devId", "9"}, {"devDes", "东门"}}});
    store->insert(StoreModel::NewManageCenter, {{{"vid", "12"}, {"phone", "0571-88886666"}}});
    ObjectStore::Rows alarms;
    for (int i = 0; i < 40; ++i)
        alarms.append({{"alarmTime", QString::number(1700000000 + i)}, {"alarmRoom", "1栋101"}});
    store->insert(StoreModel::AlarmMsg, alarms);
    store->insert(StoreModel::DeviceTable,
                  {{{"vidHid", "12-301"}, {"ri", "1"}, {"di", "7"}, {"dn", "客厅灯"}}});
    return {empty, storeBytes(), QByteArray()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (Fuzz::freshState(), true);
    Q_UNUSED(started);
    ObjectStore::cleanUp();
    QDir(QFileInfo(ObjectStore::defaultStore()->storePath()).absolutePath()).removeRecursively();
    Fuzz::writeDataFile(QStringLiteral("Library/Application Support/") + ObjectStore::DefaultStoreName,
                        Fuzz::bytes(data, size));
    FUZZ_CHECK(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
    ObjectStore* store = ObjectStore::defaultStore();
    FUZZ_CHECK(!store->isInMemory());
    for (const EntityDescription& entity : StoreModel::entities()) {
        store->fetch(entity.name);
        if (!entity.key.isEmpty())
            store->fetch(entity.name, {{entity.key, QStringLiteral("1")}}, entity.key, 5, 1);
    }
    const qint64 before = store->count(StoreModel::AlarmMsg);
    FUZZ_CHECK(store->insert(StoreModel::AlarmMsg, {{{"alarmTime", "fuzz"}, {"alarmRoom", "x"}}}));
    FUZZ_CHECK(store->count(StoreModel::AlarmMsg) == before + 1);
    FUZZ_CHECK(store->count(StoreModel::AlarmMsg, {{"alarmTime", "fuzz"}}) >= 1);
    ObjectStore::cleanUp();
    return 0;
}
