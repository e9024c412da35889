/*
 * Keeps countdown entries, maps of a state and the seconds left, for a list of products and
 * formats such seconds as clock digits. entryFor makes an entry from the given times, countDown
 * takes a second off every entry, and settleGroupBuy acts on those that have run out. That last
 * step pairs entries and products by index, so both lists must be in the same order.
 */
#include "JuHuaSuanCountdown.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

#include <QDateTime>
#include <cmath>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Seconds from `from` to `to` (texts of the reply); 0 when either cannot be read.
double secondsBetween(const QVariant& from, const QVariant& to) {
    const QDateTime start = DateFormatter::parse(Foundation::textOf(from), kTimeFormat);
    const QDateTime end = DateFormatter::parse(Foundation::textOf(to), kTimeFormat);
    if (!start.isValid() || !end.isValid()) return 0;
    return double(start.msecsTo(end)) / 1000.0;
}
} // namespace

QVariantMap JuHuaSuanCountdown::entry(const QString& state, const QVariant& time) {
    return {{kState, state}, {kTime, time}};
}

// Time is measured from the given service time, not from the device's clock: to the end for a
// running sale, to the start for one still to come. Any other state text counts as ended, with 0
// seconds.
QVariantMap JuHuaSuanCountdown::entryFor(const QVariant& stateText, const QVariant& serviceTime,
                                         const QVariant& startTime, const QVariant& endTime) {
    const QString state = Foundation::textOf(stateText);
    if (state == kHasBegun) return entry(kBegin, secondsBetween(serviceTime, endTime));
    if (state == kNotStart) return entry(kNotBegin, secondsBetween(serviceTime, startTime));
    return entry(kEnd, 0);
}

QVariantMap JuHuaSuanCountdown::runningFor(const QVariant& start, const QVariant& end) {
    return entry(kBegin, wholeSeconds(secondsBetween(start, end)));
}

// The fraction is cut off, 9.8 to 9, and a value that is not finite gives 0.
qint64 JuHuaSuanCountdown::wholeSeconds(const QVariant& time) {
    const double seconds = Numbers::realValue(time);
    return std::isfinite(seconds) ? Numbers::clampToInt64(std::trunc(seconds)) : 0;
}

// 7325 seconds give 02, 02 and 05. Hours do not wrap at a day and take three digits from 100 on:
// for 360000 the parts are 10 and 0, hence 100.
QStringList JuHuaSuanCountdown::clockTexts(qint64 t) {
    if (t <= 0) return {QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")};
    const auto pair = [](qint64 high, qint64 low) { return QStringLiteral("%1%2").arg(high).arg(low); };
    return {pair(t / 36000, (t / 3600) % 10), pair((t % 3600) / 600, ((t % 3600) / 60) % 10),
            pair((t % 60) / 10, t % 10)};
}

void JuHuaSuanCountdown::countDown(QVariantList& entries) {
    for (QVariant& each : entries) {
        const QVariantMap old = each.toMap();
        each = entry(old.value(kState).toString(), wholeSeconds(old.value(kTime)) - 1);
    }
}

// An entry is due once less than 1 second is left. One not yet begun turns into a running sale
// whose time spans its product's own start and end, so 10:00:00 to 12:00:00 gives 7200. The result
// is true when a product was removed or changed.
bool JuHuaSuanCountdown::settleGroupBuy(QVariantList& products, QVariantList& entries) {
    bool changed = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QVariantMap current = entries.at(i).toMap();
        if (wholeSeconds(current.value(kTime)) >= 1) continue;
        const QString state = current.value(kState).toString();
        if (state == kBegin) {
            // Its sale is over: the product leaves; the one moving into its place waits a tick.
            products.removeAt(i);
            entries.removeAt(i);
            changed = true;
        } else if (state == kNotBegin && i < products.size()) {
            QVariantMap product = products.at(i).toMap();
            product.insert(QStringLiteral("activitiesProductState"), kHasBegun);
            products[i] = product;
            entries[i] = runningFor(product.value(QStringLiteral("productStartTime")),
                                    product.value(QStringLiteral("productEndTime")));
            changed = true;
        }
    }
    return changed;
}
