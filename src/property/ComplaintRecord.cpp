/*
 * Maps a record's integer codes to the texts, colours and icon names that the complaint views
 * show, without keeping any state.
 */
#include "ComplaintRecord.h"

#include "platform/foundation/Numbers.h"

namespace ComplaintRecord {

// The braces fill Kind by position: text, colour, list icon, detail icon. Reordering the struct's
// two icon fields would still compile but swap the images.
Kind kindOf(const QVariantMap& record) {
    if (Numbers::saturatedInteger(record.value(Type)) == 0)
        return {QStringLiteral("投诉"), QColor::fromRgbF(0.98f, 0.4f, 0.345f),
                QStringLiteral("complaint_complaintAdd"), QStringLiteral("complaint_smallComplaint")};
    return {QStringLiteral("建议"), QColor::fromRgbF(0.322f, 0.706f, 1.0f),
            QStringLiteral("complaint_suggestionAdd"), QStringLiteral("complaint_smallSugesstion")};
}

bool isReplied(const QVariantMap& record) {
    return Numbers::saturatedInteger(record.value(ReplyStatus)) != 0;
}

QString replyStatusText(const QVariantMap& record) {
    return isReplied(record) ? QStringLiteral("已回复") : QStringLiteral("未回复");
}

} // namespace ComplaintRecord
