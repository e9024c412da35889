// The resident's feedback list ("result": a list of records) as its page shows it: every record in
// one row (FeedbackListCell, made once, as the table reuses it). Whatever the body, nothing
// crashes, and each row shows the record it was given and no other: its text, its time, "已回复"
// with the reply picture and no unread dot when answered, "未回复" with the dot and no picture
// when not, whatever the row showed before.
#include "ServerReply.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Tag.h"
#include "property/FeedbackListCell.h"

#include <QJsonDocument>
#include <QLabel>

namespace {
QByteArray reply(const QVariant& result) {
    return QJsonDocument::fromVariant(
               QVariantMap{{ReplyEnvelope::Code, ReplyEnvelope::Success}, {ReplyEnvelope::Result, result}})
        .toJson(QJsonDocument::Compact);
}

QVariantMap record(const QVariant& status, const QVariant& content) {
    return {{QStringLiteral("id"), 17},
            {QStringLiteral("content"), content},
            {QStringLiteral("time"), QStringLiteral("2024-05-02 08:00")},
            {QStringLiteral("status"), status}};
}

QLabel* label(FeedbackListCell* row, int tag) {
    return static_cast<QLabel*>(Tag::find(row->contentView(), tag));
}

void show(FeedbackListCell* row, const QVariantMap& record) {
    row->setRecord(record);
    const bool answered = FeedbackListCell::isAnswered(record);
    FUZZ_CHECK(label(row, FeedbackListCell::kContentTag)->text() ==
               Foundation::textOf(record.value(QStringLiteral("content"))));
    FUZZ_CHECK(label(row, FeedbackListCell::kTimeTag)->text() ==
               Foundation::textOf(record.value(QStringLiteral("time"))));
    FUZZ_CHECK(label(row, FeedbackListCell::kReplyTag)->text() ==
               (answered ? QStringLiteral("已回复") : QStringLiteral("未回复")));
    FUZZ_CHECK(label(row, FeedbackListCell::kReplyImageTag)->pixmap().isNull() == !answered);
    FUZZ_CHECK(Tag::find(row->contentView(), FeedbackListCell::kDotTag)->isVisibleTo(row) == !answered);
}
} // namespace

NW_FUZZ_SEEDS {
    return {reply(QVariantList{record(1, QStringLiteral("电梯有异响")), record(QStringLiteral("0"), 12),
                               record(QVariant::fromValue(nullptr), QStringLiteral("<b>楼道灯</b>")),
                               record(QStringLiteral("1e3"), QVariantList{}),
                               record(QStringLiteral("99999999999999999999"), QString())}),
            reply(QVariantList{QStringLiteral("not a record"), 3}), reply(QStringLiteral("none"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FeedbackListCell* row = [] {
        Fuzz::freshState();
        auto* cell = new FeedbackListCell;
        cell->resize(375, 60);
        return cell;
    }();
    // The row as the table hands it back for the next list, whatever the last input left in it.
    row->prepareForReuse();
    const std::optional<QVariantMap> body = Fuzz::successReply(Fuzz::bytes(data, size));
    if (!body) return 0;
    for (const QVariant& entry : Values::list(*body, ReplyEnvelope::Result))
        show(row, entry.toMap());
    return 0;
}
