#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// An opinion poll as "user/votes/load" lists it and the poll page shows it: its states, its
// options ("cnt", a JSON text), its result ("res", the counts joined by ",") and the choice text a
// vote sends.
namespace AdvicePoll {

inline const QString Cnt = QStringLiteral("cnt");
inline const QString Res = QStringLiteral("res");
inline const QString kBadOptions = QStringLiteral("数据错误了");

// "es" read as an integer: not 0 when the poll has ended.
bool hasEnded(const QVariantMap& poll);
// "voted" read as an integer: not 0 when the resident has voted in it.
bool hasVoted(const QVariantMap& poll);
// Whether the poll shows its results (ended or voted) rather than its vote rows.
bool showsResults(const QVariantMap& poll);
// "multi" read as an integer: not 0 means one answer only.
bool isSingleChoice(const QVariantMap& poll);

// The options of a "cnt" text: the JSON array its UTF-8 bytes hold (a bare JSON value is read
// too); ["数据错误了"] for a text that is no JSON or holds anything but an array, and for a value
// that is no text.
QVariantList parseOptions(const QVariant& cnt);
// The record with "cnt" replaced by its parsed options.
QVariantMap withParsedOptions(const QVariantMap& poll);

// The counts of "res" as sent, split at ","; a count missing for an option is "".
QStringList counts(const QVariantMap& poll);
// The sum of the counts' integer values (a count that is no number counts 0).
qint64 total(const QStringList& counts);
// The option's count ÷ the total in single precision; 0 when the total is 0.
float ratio(const QString& count, qint64 total);
// "%.1f%%" of ratio × 100: "75.0%".
QString percentText(float ratio);
// The bar colour of option row r: by r modulo 3.
QColor barColor(int row);

// "1" for each chosen option and "0" for the others, in row order, joined by ",".
QString choiceText(const QList<bool>& flags);

} // namespace AdvicePoll
