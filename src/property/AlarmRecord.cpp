/*
 * Turns a server row into the alarm dictionary and derives the display texts from it.
 * fromServerRow cuts the packed content into fields and has roomText spell out the house number;
 * titleOf later joins the stored device name with the text kindText finds for the stored code.
 */
#include "AlarmRecord.h"

#include "PropertyLook.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"

#include <QStringList>

namespace AlarmRecord {

namespace {
constexpr int kHouseNumberLength = 10;
constexpr int kContentParts = 6;
const QString kSeparator = QStringLiteral("===");

// A field as text; "" for a missing or null one.
} // namespace

// Cuts the number into pairs, so "0102030405" becomes "01期02栋03单元04层05号". The length is the one
// thing checked; letters pass as well.
QString roomText(const QString& houseNo, bool* ok) {
    const bool wellFormed = houseNo.size() == kHouseNumberLength;
    if (ok) *ok = wellFormed;
    if (!wellFormed) return houseNo;
    QStringList pieces;
    for (int offset = 0; offset < kHouseNumberLength; offset += 2)
        pieces.append(houseNo.mid(offset, 2));
    return Foundation::formatted(QStringLiteral("%@期%@栋%@单元%@层%@号"), pieces);
}

std::optional<QVariantMap> fromServerRow(const QVariantMap& row, bool* roomOk) {
    const QStringList parts = Values::textOrEmpty(row, "content").split(kSeparator);
    // The first two parts count towards the six but are not stored. An empty content splits into
    // one part and is rejected. This return comes before roomText, so roomOk is then left
    // untouched and must not be read.
    if (parts.size() != kContentParts) return std::nullopt;
    return QVariantMap{{AlarmTime, Values::textOrEmpty(row, "time")},
                       {AlarmRoomId, Values::textOrEmpty(row, "villageName")},
                       {AlarmRoom, roomText(Values::textOrEmpty(row, "houseNo"), roomOk)},
                       {AlarmDevId, parts.at(2)},
                       {AlarmDevName, parts.at(3)},
                       {AlarmDevType, parts.at(4)},
                       {AlarmLateTime, parts.at(5)}};
}

// Compares text, so a missing code falls through to the last line like an unknown one.
QString kindText(const QVariant& alarmLateTime) {
    const QString code = Foundation::textOf(alarmLateTime);
    if (code == QLatin1String("17")) return QStringLiteral("探头防拆报警");
    if (code == QLatin1String("19")) return QStringLiteral("探头低压报警");
    if (code == QLatin1String("20")) return QStringLiteral("探头恢复报告");
    return QStringLiteral("探头触发报警");
}

QString titleOf(const QVariantMap& alarm) {
    return Values::textOrEmpty(alarm, AlarmDevName) + kindText(alarm.value(AlarmLateTime));
}
} // namespace AlarmRecord
