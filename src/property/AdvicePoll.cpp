/*
 * Turns a poll's raw map into what the page shows, with functions that keep no state. The flags
 * decide between results and vote rows. For results, counts splits the text, total sums the
 * pieces, and ratio and percentText turn one count into a share and its label.
 */
#include "AdvicePoll.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/net/HttpClient.h"

namespace AdvicePoll {

bool hasEnded(const QVariantMap& poll) {
    return Numbers::saturatedInteger(poll.value(QStringLiteral("es"))) != 0;
}

bool hasVoted(const QVariantMap& poll) {
    return Numbers::saturatedInteger(poll.value(QStringLiteral("voted"))) != 0;
}

bool showsResults(const QVariantMap& poll) {
    return hasEnded(poll) || hasVoted(poll);
}

bool isSingleChoice(const QVariantMap& poll) {
    return Numbers::saturatedInteger(poll.value(QStringLiteral("multi"))) != 0;
}

QVariantList parseOptions(const QVariant& cnt) {
    QVariant parsed;
    if (cnt.typeId() == QMetaType::QString &&
        HttpClient::decodeBody(cnt.toString().toUtf8(), true, &parsed) &&
        parsed.typeId() == QMetaType::QVariantList)
        return parsed.toList();
    return {kBadOptions};
}

// Works on a copy, so the caller's map keeps the JSON text. Apply it once to a record: a list
// already parsed is no text, so a second pass would replace it with the error option.
QVariantMap withParsedOptions(const QVariantMap& poll) {
    QVariantMap copy = poll;
    copy.insert(Cnt, parseOptions(poll.value(Cnt)));
    return copy;
}

// An empty result still gives one entry, "", because split keeps empty parts.
QStringList counts(const QVariantMap& poll) {
    return Foundation::textOf(poll.value(Res)).split(u',');
}

qint64 total(const QStringList& counts) {
    qint64 sum = 0;
    for (const QString& count : counts)
        sum = Numbers::saturatedAdd(sum, Numbers::saturatedInteger(count));
    return sum;
}

float ratio(const QString& count, qint64 total) {
    // Avoids dividing by zero while nobody has voted. A count of "3" with a total of 4 gives 0.75.
    if (total == 0) return 0;
    return float(Numbers::saturatedInteger(count)) / float(total);
}

QString percentText(float ratio) {
    return QString::asprintf("%.1f%%", double(ratio * 100));
}

QColor barColor(int row) {
    switch (row % 3) {
    case 0:
        return QColor::fromRgbF(0.596f, 0.816f, 0.337f);
    case 1:
        return QColor::fromRgbF(0.322f, 0.706f, 1.0f);
    default:
        return QColor::fromRgbF(0.733f, 0.518f, 0.914f);
    }
}

// Flags true, false, true give "1,0,1"; an empty list gives "".
QString choiceText(const QList<bool>& flags) {
    QStringList parts;
    for (bool chosen : flags)
        parts.append(chosen ? QStringLiteral("1") : QStringLiteral("0"));
    return parts.join(u',');
}

} // namespace AdvicePoll
