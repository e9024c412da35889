#include "Decimal.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
// The decimal digits with one added (carried as far as it goes): "129" -> "130", "99" -> "100".
QString plusOne(QString digits) {
    for (qsizetype index = digits.size() - 1; index >= 0; --index) {
        if (digits.at(index) != QLatin1Char('9')) {
            digits[index] = QChar(digits.at(index).unicode() + 1);
            return digits;
        }
        digits[index] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}
} // namespace

Decimal Decimal::fromDouble(double value) {
    Decimal decimal;
    if (!std::isfinite(value)) {
        decimal.m_nan = true;
        return decimal;
    }
    if (value == 0) return decimal;
    // The shortest text that reads back as the same double, always as "d.ddde±x".
    const QString text = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    int exponent = text.mid(e + 1).toInt();
    if (const qsizetype point = mantissa.indexOf(QLatin1Char('.')); point >= 0) {
        exponent -= int(mantissa.size() - point - 1);
        mantissa.remove(point, 1);
    }
    decimal.m_negative = value < 0;
    decimal.m_digits = mantissa;
    decimal.m_exponent = exponent;
    // No leading zeros, and trailing zeros moved into the exponent.
    while (decimal.m_digits.startsWith(QLatin1Char('0')))
        decimal.m_digits.remove(0, 1);
    while (decimal.m_digits.endsWith(QLatin1Char('0'))) {
        decimal.m_digits.chop(1);
        ++decimal.m_exponent;
    }
    return decimal;
}

QString Decimal::plainText() const {
    if (m_nan) return QStringLiteral("NaN");
    if (m_digits.isEmpty()) return QStringLiteral("0");
    QString text;
    if (m_exponent >= 0) {
        text = m_digits + QString(m_exponent, QLatin1Char('0'));
    } else {
        const qsizetype fraction = -qsizetype(m_exponent);
        if (m_digits.size() > fraction)
            text = m_digits.left(m_digits.size() - fraction) + QLatin1Char('.') + m_digits.right(fraction);
        else
            text = QStringLiteral("0.") + QString(fraction - m_digits.size(), QLatin1Char('0')) + m_digits;
    }
    return m_negative ? QLatin1Char('-') + text : text;
}

Decimal Decimal::rounded() const {
    if (m_nan || m_digits.isEmpty() || m_exponent >= 0) return *this;
    const qsizetype fraction = -qsizetype(m_exponent);
    const qsizetype whole = m_digits.size() - fraction; // digits before the point (may be < 1)
    QString integer = whole > 0 ? m_digits.left(whole) : QString();
    // The first digit after the point; the fraction ends in a non-zero digit, so anything after
    // the first digit makes it more than that digit.
    const QChar first = whole >= 0 ? m_digits.at(whole) : QLatin1Char('0');
    const bool moreAfterFirst = fraction > 1;
    const bool odd = !integer.isEmpty() && (integer.back().unicode() - '0') % 2 == 1;
    const bool up = first > QLatin1Char('5') || (first == QLatin1Char('5') && (moreAfterFirst || odd));
    if (up) integer = plusOne(integer.isEmpty() ? QStringLiteral("0") : integer);
    Decimal result;
    result.m_digits = integer;
    while (result.m_digits.startsWith(QLatin1Char('0')))
        result.m_digits.remove(0, 1);
    while (result.m_digits.endsWith(QLatin1Char('0'))) {
        result.m_digits.chop(1);
        ++result.m_exponent;
    }
    result.m_negative = m_negative && !result.m_digits.isEmpty();
    return result;
}

double Decimal::toDouble() const {
    if (m_nan) return std::numeric_limits<double>::quiet_NaN();
    return plainText().toDouble();
}
