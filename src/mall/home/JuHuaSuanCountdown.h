#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The group-buy page's time rule: a countdown entry {"state", "time"} per promotion or product,
// counted from the reply's own "serviceTime", never the device clock, and what a tick does to the
// group-buy list.
class JuHuaSuanCountdown final {
public:
    static inline const QString kBegin = QStringLiteral("begin");
    static inline const QString kNotBegin = QStringLiteral("notBegin");
    static inline const QString kEnd = QStringLiteral("end");
    static inline const QString kState = QStringLiteral("state");
    static inline const QString kTime = QStringLiteral("time");
    // A product's or sale's state texts in the replies.
    static inline const QString kHasBegun = QStringLiteral("has_begun");
    static inline const QString kNotStart = QStringLiteral("not_start");

    // A countdown entry from a reply's state text and times: "has_begun" → "begin" with end −
    // server time, "not_start" → "notBegin" with start − server time, anything else → "end" with 0;
    // seconds with their fraction. Times "yyyy-MM-dd HH:mm:ss" in the device's time zone; one that
    // cannot be read counts nothing (0).
    static QVariantMap entryFor(const QVariant& stateText, const QVariant& serviceTime,
                                const QVariant& startTime, const QVariant& endTime);
    // An entry of `state` with `time`.
    static QVariantMap entry(const QString& state, const QVariant& time);
    // A running entry for the whole length from `start` to `end` (texts of the reply).
    static QVariantMap runningFor(const QVariant& start, const QVariant& end);
    // The whole seconds of an entry's time (fraction dropped).
    static qint64 wholeSeconds(const QVariant& time);
    // The clock's hour, minute and second texts for t seconds ("00" each at or below 0).
    static QStringList clockTexts(qint64 seconds);

    // A tick of the group-buy entries: each one second less, in whole seconds.
    static void countDown(QVariantList& entries);
    // What the tick's ends do to the group-buy list: a product whose running sale is over leaves
    // (the one moving into its place waits a tick), one whose sale opens turns running for its
    // whole length. Says whether the list changed.
    static bool settleGroupBuy(QVariantList& products, QVariantList& entries);
};
