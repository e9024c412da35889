/*
 * Sorts a QVariant by its stored type, then converts it along one of two paths: the exact readers
 * return nothing when a value does not fit, the lenient ones stop at the limit or fall back to 0.
 * Both paths share kindOf() and the plain-integer text check, and both test a double against 2^63
 * before casting it. The int versions read through the 64-bit ones and narrow last.
 */
#include "Numbers.h"

#include <QString>
#include <QtNumeric>
#include <cmath>
#include <limits>

namespace Numbers {

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
// 2^63 exactly; every double below it (and at or above -2^63) fits into qint64.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Whether the text is a whole number written plainly: an optional sign and decimal digits, and
// nothing else (Qt's own conversion stops at an embedded NUL and would take "200\0" for 200).
bool isPlainInteger(QStringView text) {
    if (text.startsWith(u'+') || text.startsWith(u'-')) text = text.sliced(1);
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool fitsInt64(double value) {
    // The upper bound is exclusive because qint64's maximum, 2^63 - 1, has no double of its own
    // and would round up to 2^63. NaN fails both comparisons, so it does not fit either.
    return value >= -kTwoTo63 && value < kTwoTo63;
}
} // namespace

Kind kindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Kind::Signed;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return Kind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    // Booleans and texts land here too, so readers that accept them test typeId() themselves
    // afterwards.
    default:
        return Kind::None;
    }
}

std::optional<qint64> exactInteger(const QVariant& value) {
    switch (kindOf(value)) {
    case Kind::Signed:
        return value.toLongLong();
    case Kind::Unsigned: {
        const qulonglong unsignedValue = value.toULongLong();
        if (unsignedValue > qulonglong(kMax)) return std::nullopt;
        return qint64(unsignedValue);
    }
    case Kind::Real: {
        const double number = value.toDouble();
        // 3.0 equals its truncation and gives 3; 3.5 truncates to 3, differs, and gives nothing.
        if (!fitsInt64(number) || std::trunc(number) != number) return std::nullopt;
        return qint64(number);
    }
    case Kind::None:
        break;
    }
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = value.toString().trimmed();
    if (!isPlainInteger(text)) return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    // Digits alone do not guarantee a fit: "9223372036854775808" passes the plain check but
    // overflows here.
    if (!ok) return std::nullopt;
    return number;
}

std::optional<int> exactInt(const QVariant& value) {
    const std::optional<qint64> number = exactInteger(value);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

qint64 clampToInt64(double value) {
    // NaN compares false with both limits, so without this test it would reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= kTwoTo63) return kMax;
    if (value < -kTwoTo63) return kMin;
    return qint64(value);
}

int clampToInt(qint64 value) {
    constexpr qint64 low = std::numeric_limits<int>::min();
    constexpr qint64 high = std::numeric_limits<int>::max();
    return int(value < low ? low : value > high ? high : value);
}

qint64 saturatedInteger(const QVariant& value) {
    switch (kindOf(value)) {
    case Kind::Signed:
        return value.toLongLong();
    case Kind::Unsigned:
        // An unsigned value is refused only for being above qint64's maximum, so the fallback is
        // the limit it passed.
        return exactInteger(value).value_or(kMax);
    case Kind::Real:
        return clampToInt64(value.toDouble());
    case Kind::None:
        break;
    }
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
    if (value.typeId() != QMetaType::QString) return 0;
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Whole texts avoid the double, which would lose digits: "9007199254740993" would come back
    // ending in 2.
    if (isPlainInteger(text)) {
        const qint64 whole = text.toLongLong(&ok, 10);
        if (ok) return whole;
    }
    // Fractions, exponents and integers too long for qint64 arrive here; the last become a double
    // of the right sign, which clamps to the matching limit.
    const double number = text.toDouble(&ok);
    return ok ? clampToInt64(number) : 0;
}

int saturatedInt(const QVariant& value) {
    return clampToInt(saturatedInteger(value));
}

double realValue(const QVariant& value) {
    double number = 0;
    if (kindOf(value) != Kind::None) {
        number = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok) number = 0;
    }
    // Tested last because a text such as "inf" converts successfully.
    return std::isfinite(number) ? number : 0;
}

qint64 saturatedAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!qAddOverflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so b's sign alone tells which
    // limit was passed.
    return b > 0 ? kMax : kMin;
}

qint64 saturatedSubtract(qint64 a, qint64 b) {
    qint64 difference = 0;
    if (!qSubOverflow(a, b, &difference)) return difference;
    // A difference overflows only when the signs differ, so a negative b means the top was passed:
    // kMax - (-1) stops at kMax.
    return b < 0 ? kMax : kMin;
}

qreal saneLength(qreal value) {
    return std::isfinite(value) ? qMax<qreal>(0, value) : 0;
}

} // namespace Numbers
