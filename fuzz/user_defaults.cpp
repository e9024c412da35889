// User defaults read from a file on disk: whatever the file holds, the app starts, every typed
// reader answers, and the next save writes a file that the next launch reads with every key
// (the one just set included).
#include "FuzzSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"

namespace {
const QString kFile = QStringLiteral("Library/Preferences/nestwick.plist");
const QString kSentinel = QStringLiteral("fuzz.sentinel");

// The defaults read and write their file and nothing else: a launch is the defaults made anew on
// the file as it stands.
void launch() {
    Fuzz::drainEvents();
    Singleton<UserDefaults>::reset();
}
} // namespace

NW_FUZZ_SEEDS {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QStringLiteral("1"), QStringLiteral("isLogin"));
    defaults->setBool(true, QStringLiteral("isAPExist"));
    defaults->setInteger(4, QStringLiteral("UnReadMsgNum"));
    defaults->setDouble(30.276, QStringLiteral("lat"));
    defaults->setObject(QStringLiteral("1e300"), QStringLiteral("huge"));
    defaults->setObject(QVariantMap{{QStringLiteral("vid"), QStringLiteral("12")},
                                    {QStringLiteral("des"), QStringLiteral("栖木花园")}},
                        QStringLiteral("selectVillage"));
    defaults->setObject(QByteArray("\x00\x01", 2), QStringLiteral("UserInfo"));
    defaults->synchronize();
    return {PropertyList::toXml(defaults->dictionaryRepresentation())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (Fuzz::freshState(), true);
    Q_UNUSED(started);
    launch();
    Fuzz::writeDataFile(kFile, Fuzz::bytes(data, size));
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    const QVariantMap read = defaults->dictionaryRepresentation();
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        defaults->stringForKey(it.key());
        defaults->boolForKey(it.key());
        defaults->integerForKey(it.key());
        defaults->doubleForKey(it.key());
        defaults->dictionaryForKey(it.key());
        defaults->arrayForKey(it.key());
        defaults->dataForKey(it.key());
        defaults->dateForKey(it.key());
        Foundation::describe(it.value());
    }
    defaults->setObject(QStringLiteral("kept"), kSentinel);
    FUZZ_CHECK(defaults->synchronize());

    launch();
    const QVariantMap reread = UserDefaults::standardUserDefaults()->dictionaryRepresentation();
    FUZZ_CHECK(reread.value(kSentinel) == QVariant(QStringLiteral("kept")));
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        FUZZ_CHECK(reread.contains(it.key()));
    return 0;
}
