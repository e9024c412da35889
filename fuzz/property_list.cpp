// Property lists as the app reads them from its files (user defaults, the message list, the
// contacts file): whatever the bytes, reading never crashes, and a tree that was read is written
// again and reads back to the same tree.
#include "FuzzSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QTimeZone>

NW_FUZZ_SEEDS {
    const QVariantMap record{
        {QStringLiteral("text"), QStringLiteral("栖木花园 <&> \"一期\"")},
        {QStringLiteral("escaped"),
         QString(QStringLiteral("a\rb") + QChar(0xD800) + QChar(1) + QChar(0xFFFF))},
        {QStringLiteral("int"), qlonglong(-3)},
        {QStringLiteral("big"), qulonglong(18446744073709551615ULL)},
        {QStringLiteral("real"), 0.1},
        {QStringLiteral("yes"), true},
        {QStringLiteral("date"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678), QTimeZone::utc())},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("null"), Foundation::null()},
        {QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), QVariantMap{{"deep", 3.5}}}},
    };
    QVariant deep = QStringLiteral("bottom");
    for (int i = 0; i < 20; ++i)
        deep = QVariantList{deep};
    return {PropertyList::toXml(record), PropertyList::toXml(QVariantList{record, record}),
            PropertyList::toXml(deep), PropertyList::toXml(QStringLiteral("only a text"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bool ok = false;
    const QVariant tree = PropertyList::fromXml(Fuzz::bytes(data, size), &ok);
    if (!ok) return 0;
    // What was read can be written, and it reads back as it was: the writer's bytes are a fixed
    // point (bytes rather than values, so that a NaN compares equal to itself).
    bool written = false;
    const QByteArray once = PropertyList::toXml(tree, &written);
    FUZZ_CHECK(written);
    bool reread = false;
    const QVariant again = PropertyList::fromXml(once, &reread);
    FUZZ_CHECK(reread);
    FUZZ_CHECK(PropertyList::toXml(again) == once);
    return 0;
}
