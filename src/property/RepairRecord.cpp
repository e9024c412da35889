/*
 * Reads the members of a repair request and turns its type and status numbers into texts, colours
 * and icon names. The four type functions share one table through typeRow and give an empty result
 * when it finds no row. The functions keep no state of their own, so list and detail pages can
 * call them in any order.
 */
#include "RepairRecord.h"

#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace RepairRecord {

namespace {
struct TypeRow {
    const char16_t* text;
    QColor colour;
    const char* listIcon;
    const char* detailIcon;
};

// Types count from 1 and rows from 0, so type 2 gives rows[1], while 0 and 4 give null. The table
// is static, so the pointer stays valid after the return. A further row also needs the upper limit
// raised.
const TypeRow* typeRow(int type) {
    static const TypeRow rows[] = {
        {u"公共设施", QColor::fromRgbF(1.0f, 0.616f, 0.208f), "repair_addPubicRepair", "repair_showPublic_1"},
        {u"水电燃气", QColor::fromRgbF(0.322f, 0.706f, 1.0f), "repair_addGasRepair",
         "repair_showGasRepair_1"},
        {u"房屋维修", QColor::fromRgbF(1.0f, 0.451f, 0.604f), "repair_addhouseRepair", "repair_showHouse_1"},
    };
    return type >= 1 && type <= 3 ? &rows[type - 1] : nullptr;
}
} // namespace

QString typeText(int type) {
    const TypeRow* row = typeRow(type);
    return row ? QString::fromUtf16(row->text) : QString();
}

QColor typeColor(int type) {
    const TypeRow* row = typeRow(type);
    return row ? row->colour : QColor();
}

QString listIcon(int type) {
    const TypeRow* row = typeRow(type);
    return row ? QString::fromLatin1(row->listIcon) : QString();
}

QString detailIcon(int type) {
    const TypeRow* row = typeRow(type);
    return row ? QString::fromLatin1(row->detailIcon) : QString();
}

QString statusText(int status) {
    switch (status) {
    case 0:
        return QStringLiteral("申请中");
    case 1:
        return QStringLiteral("拒绝");
    case 2:
        return QStringLiteral("维修中");
    case kStatusDone:
        return QStringLiteral("完成");
    default:
        return QStringLiteral("");
    }
}

QColor statusColor(int status) {
    return status == kStatusDone ? QColor::fromRgbF(0.6f, 0.6f, 0.6f)
                                 : QColor::fromRgbF(0.976f, 0.384f, 0.125f);
}

int typeOf(const QVariantMap& record) {
    return Numbers::saturatedInt(record.value(Type));
}

int statusOf(const QVariantMap& record) {
    return Numbers::saturatedInt(record.value(Status));
}

// The blank is added even when one of the two parts is empty.
QString houseText(const QVariantMap& record) {
    return Values::textOrEmpty(record, Des) + u' ' + Values::textOrEmpty(record, Det);
}

// The type test is needed because an invalid or null value also turns into an empty string.
bool hasNoPhotos(const QVariantMap& record) {
    const QVariant img = record.value(Img);
    return img.typeId() == QMetaType::QString && img.toString().isEmpty();
}

// Splitting an empty text gives one empty name and not an empty list, so callers have to skip
// empty names.
QStringList photoNames(const QVariantMap& record) {
    const QVariant img = record.value(Img);
    if (Foundation::isNil(img)) return {};
    return Foundation::describe(img).split(u',');
}

// The address is escaped as a whole first; fromEncoded then takes the escapes as they are and does
// not escape them again.
QUrl photoUrl(const QString& name) {
    const QString address = UserAPI::getHeadImageUrl() + name + QStringLiteral("&type=1");
    return QUrl::fromEncoded(Foundation::percentEncode(address).toUtf8());
}

} // namespace RepairRecord
