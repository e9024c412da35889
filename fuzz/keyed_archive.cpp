// Keyed archives as the app keeps them in user defaults (the user record): bytes that are no
// archive read as nothing; an archive that was read is archived again to the same bytes.
#include "FuzzSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/KeyedArchiver.h"

NW_FUZZ_SEEDS {
    const QVariantMap user{{QStringLiteral("id"), QStringLiteral("88")},
                           {QStringLiteral("username"), QStringLiteral("demo")},
                           {QStringLiteral("phone"), QStringLiteral("13800000001")},
                           {QStringLiteral("sex"), Foundation::null()}};
    const QVariantList binds{QVariantMap{{QStringLiteral("hid"), QStringLiteral("301")},
                                         {QStringLiteral("vid"), 12},
                                         {QStringLiteral("des"), QStringLiteral("青松小区")}}};
    return {KeyedArchiver::archivedDataWithRootObject(
                QVariantMap{{QStringLiteral("user"), user}, {QStringLiteral("bind"), binds}}),
            KeyedArchiver::archivedDataWithRootObject(binds),
            KeyedArchiver::archivedDataWithRootObject(QStringLiteral("\r\n\t"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QVariant tree = KeyedArchiver::unarchiveObjectWithData(Fuzz::bytes(data, size));
    if (!tree.isValid()) return 0;
    const QByteArray once = KeyedArchiver::archivedDataWithRootObject(tree);
    FUZZ_CHECK(!once.isEmpty());
    const QVariant again = KeyedArchiver::unarchiveObjectWithData(once);
    FUZZ_CHECK(again.isValid());
    FUZZ_CHECK(KeyedArchiver::archivedDataWithRootObject(again) == once);
    return 0;
}
