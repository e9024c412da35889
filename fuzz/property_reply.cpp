// The property service lists as their pages read them, each row filled into its row view (one of
// each, made once, as the tables reuse them). The first byte chooses the reply (its value modulo 8,
// then modulo the kinds: "0" to "4" in the corpus), the rest is the body:
// 0 repairs ("user/ser/load": "result"."result"): RepairRecord's texts and photo addresses,
//   RepairListCell (a row without photos);
// 1 complaints and suggestions ("advice/load"): ComplaintRecord's kind and reply state,
//   ComplaintCell;
// 2 polls ("user/votes/load"): the options a "cnt" text holds (AdvicePoll::withParsedOptions), the
//   counts, their total and every option's share, AdviceCells' rows;
// 3 the message lists ("user/msg/load"): every row's title and time, and the device alarms among
//   them kept in the object store (PVGongGaoViewController::storeAlarms);
// 4 the mall's messages ("messages": "data"."pageResultList"."content"), LSMessageCenterTableViewCell.
// Whatever the body, nothing crashes; a poll has options unless its "cnt" is an empty JSON array (a
// "cnt" that holds no array reads as the one option "数据错误了") and shows a share between 0 and 1 for an
// option of natural counts; and the alarms kept are exactly those read from the rows, in order, field for
// field (as UTF-8, the form in which the app writes any text: a lone surrogate of a JSON escape is a "?").
#include "ServerReply.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/RichTextLabel.h"
#include "property/AdviceCells.h"
#include "property/AdvicePoll.h"
#include "property/AlarmRecord.h"
#include "property/ComplaintCell.h"
#include "property/ComplaintRecord.h"
#include "property/LSMessageCenterTableViewCell.h"
#include "property/PVGongGaoViewController.h"
#include "property/RepairListCell.h"
#include "property/RepairRecord.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

namespace {
enum Kind { Repairs, Complaints, Polls, Messages, MallMessages, kKinds };

constexpr int kScreenWidth = 375;

// The row views, as the tables reuse them: one of each kind, for the process.
struct Rows {
    RepairListCell repair{RepairListCell::kNoImgIdentifier};
    ComplaintCell complaint;
    AdviceCells::ResultCell result;
    LSMessageCenterTableViewCell message;

    // Back to empty rows, as the table gives them for reuse: no record of an input is held into
    // the next one.
    void clear() {
        repair.setRecord({});
        complaint.setRecord({});
        message.setMessage({}, 0);
    }
};

void showRepairs(Rows* rows, const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap record = entry.toMap();
        RepairRecord::typeText(RepairRecord::typeOf(record));
        RepairRecord::statusText(RepairRecord::statusOf(record));
        RepairRecord::houseText(record);
        for (const QString& name : RepairRecord::photoNames(record))
            RepairRecord::photoUrl(name);
        RepairListCell::heightFor(record, kScreenWidth);
        // A row with photos downloads them on the global queue (UrlReader, one request after
        // another on threads of their own), which this target leaves out: only the photo-less row
        // is filled.
        if (RepairListCell::identifierFor(record) == RepairListCell::kNoImgIdentifier)
            rows->repair.setRecord(record);
    }
}

void showComplaints(Rows* rows, const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap record = entry.toMap();
        ComplaintRecord::kindOf(record);
        ComplaintRecord::replyStatusText(record);
        rows->complaint.setRecord(record);
    }
}

void showPolls(Rows* rows, const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap poll = AdvicePoll::withParsedOptions(entry.toMap());
        const QVariantList options = poll.value(AdvicePoll::Cnt).toList();
        // None only for a "cnt" that is an empty JSON array.
        if (options.isEmpty()) {
            const QJsonDocument cnt =
                QJsonDocument::fromJson(entry.toMap().value(AdvicePoll::Cnt).toString().toUtf8());
            FUZZ_CHECK(cnt.isArray() && cnt.array().isEmpty());
        }
        AdvicePoll::showsResults(poll);
        AdvicePoll::isSingleChoice(poll);
        const QStringList counts = AdvicePoll::counts(poll);
        bool natural = true;
        for (const QString& count : counts)
            natural = natural && Numbers::saturatedInteger(count) >= 0;
        const qint64 total = AdvicePoll::total(counts);
        for (int row = 0; row < options.size(); ++row) {
            const QString text = Foundation::textOf(options.at(row));
            AdviceCells::ResultCell::heightFor(text, kScreenWidth);
            const float ratio = AdvicePoll::ratio(counts.value(row, QStringLiteral("0")), total);
            if (natural) FUZZ_CHECK(ratio >= 0 && ratio <= 1);
            AdvicePoll::percentText(ratio);
            rows->result.setBar(ratio, AdvicePoll::barColor(row));
        }
    }
}

void showMessages(const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap row = entry.toMap();
        Values::textOrEmpty(row, "title");
        Values::textOrEmpty(row, "des");
        Values::textOrEmpty(row, "time");
    }
    // The device alarm list keeps its rows' alarms; the page shows them from the store. A row
    // whose house number does not read puts up a status message for a second: it goes with the
    // input that showed it.
    const auto messageGone = qScopeGuard([] { Singleton<ProgressHUD>::reset(); });
    const QVariantList alarms = PVGongGaoViewController::storeAlarms(1, list);
    const QList<QVariantMap> kept = PVDoorShortKeyAPI::share()->getAllAlarmData(1, list.size() + 1);
    FUZZ_CHECK(kept.size() == alarms.size());
    for (qsizetype i = 0; i < alarms.size(); ++i) {
        const QVariantMap alarm = alarms.at(i).toMap();
        AlarmRecord::titleOf(alarm);
        for (const QString& key : {AlarmRecord::AlarmTime, AlarmRecord::AlarmRoomId, AlarmRecord::AlarmRoom,
                                   AlarmRecord::AlarmDevId, AlarmRecord::AlarmDevName,
                                   AlarmRecord::AlarmDevType, AlarmRecord::AlarmLateTime})
            FUZZ_CHECK(Values::textOrEmpty(kept.at(i), key).toUtf8() ==
                       Values::textOrEmpty(alarm, key).toUtf8());
    }
}

void showMallMessages(Rows* rows, const QVariant& data) {
    const QVariantMap page = data.toMap().value(QStringLiteral("pageResultList")).toMap();
    Numbers::saturatedInteger(page.value(QStringLiteral("totalElements")));
    const QVariantList messages = page.value(QStringLiteral("content")).toList();
    for (int row = 0; row < messages.size(); ++row) {
        const QVariantMap message = messages.at(row).toMap();
        LSMessageCenterTableViewCell::rowHeightForText(LSMessageCenterTableViewCell::textOf(message));
        rows->message.setMessage(message, row);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store and the rows, once: each reply changes only what it stores.
    static Rows* rows = [] {
        Fuzz::freshState();
        Fuzz::keepRequestsOnLoopback();
        FUZZ_CHECK(ObjectStore::setUpWithStoreNamed(ObjectStore::DefaultStoreName));
        return new Rows;
    }();
    // The picture loads that the rows start end with the input, before they reach the network.
    const auto loadsEnded = qScopeGuard(Fuzz::endPictureLoads);
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    const QVariantMap& envelope = input->envelope;
    const QVariantList list =
        envelope.value(ReplyEnvelope::Result).toMap().value(ReplyEnvelope::Result).toList();
    switch (input->kind) {
    case Repairs:
        showRepairs(rows, list);
        break;
    case Complaints:
        showComplaints(rows, list);
        break;
    case Polls:
        showPolls(rows, list);
        break;
    case Messages:
        showMessages(list);
        break;
    case MallMessages:
        showMallMessages(rows, envelope.value(ReplyEnvelope::Data));
        break;
    }
    rows->clear();
    return 0;
}
