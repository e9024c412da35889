#include "LSTimerFormater.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Singleton.h"

#include <limits>
#include <optional>

namespace {
// Reads a number the way the app's text-to-integer conversion does: leading white space, an
// optional sign, then as many digits as there are; anything else ends the number, no digits
// give 0, and an overflow stops at the largest value.
qint64 leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    quint64 value = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const quint64 digit = quint64(text.at(i).unicode() - u'0');
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? qint64(0 - value) : qint64(value);
}

// Whole seconds since 1970 of the moment; none for no moment (a missing or null value, a text
// that is no date), which has no age: it never counts as 1970.
std::optional<qint64> secondsOf(const QVariant& timer) {
    if (Foundation::isNil(timer)) return std::nullopt;
    switch (timer.typeId()) {
    case QMetaType::QString: {
        const QDateTime date =
            DateFormatter(QStringLiteral("YYYY-MM-dd HH:mm:ss")).dateFromString(timer.toString());
        if (!date.isValid()) return std::nullopt;
        return date.toSecsSinceEpoch();
    }
    case QMetaType::QDateTime:
        if (!timer.toDateTime().isValid()) return std::nullopt;
        return timer.toDateTime().toSecsSinceEpoch();
    default:
        return leadingInteger(Foundation::describe(timer));
    }
}
} // namespace

LSTimerFormater* LSTimerFormater::shareTimerFormater() {
    return Singleton<LSTimerFormater>::instance();
}

qint64 LSTimerFormater::nowSeconds() const {
    return (m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime()).toSecsSinceEpoch();
}

QString LSTimerFormater::getTimers(const QVariant& timer) const {
    const std::optional<qint64> moment = secondsOf(timer);
    if (!moment) return QString();
    const qint64 then = *moment;
    const qint64 now = nowSeconds();
    if (now == then) return QString();
    if (then > now) return QStringLiteral("刚刚更新");
    const quint64 d = quint64(now) - quint64(then);
    if (d < m_oneMinute) return QStringLiteral("刚刚更新");
    if (d < m_oneHour) return QString::number(d / m_oneMinute) + QStringLiteral("分钟前更新");
    if (d < m_oneDay) return QString::number(d / m_oneHour) + QStringLiteral("小时前更新");
    if (d < m_oneMonth) return QString::number(d / m_oneDay) + QStringLiteral("天前更新");
    if (d < m_oneYear) return QString::number(d / m_oneMonth) + QStringLiteral("月前更新");
    return QString::number(d / m_oneYear) + QStringLiteral("年前更新");
}
