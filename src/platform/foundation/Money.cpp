#include "Money.h"

#include "Decimal.h"
#include "Numbers.h"

#include <limits>

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// `whole` × 10 + `digit`, away from zero for a negative amount, stopped at qint64's limits.
qint64 shifted(qint64 whole, int digit, bool negative) {
    qint64 result = 0;
    if (qMulOverflow(whole, qint64(10), &result)) return negative ? kMin : kMax;
    if (qAddOverflow(result, qint64(negative ? -digit : digit), &result)) return negative ? kMin : kMax;
    return result;
}

// Yuan with two decimals of a number of fen given as its sign and magnitude.
QString yuanDigits(bool negative, unsigned __int128 magnitude) {
    QString whole;
    unsigned __int128 yuan = magnitude / 100;
    do {
        whole.prepend(QLatin1Char(char('0' + int(yuan % 10))));
        yuan /= 10;
    } while (yuan != 0);
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QStringLiteral("%1").arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
}
} // namespace

Money Money::fromFen(const QVariant& value) {
    return fen(Numbers::saturatedInteger(value));
}

Money Money::fromFen(const QVariantMap& record, QAnyStringView key) {
    return fromFen(record.value(key.toString()));
}

Money Money::fromYuan(const QVariantMap& record, QAnyStringView key) {
    return fromYuan(record.value(key.toString()));
}

Money Money::fromYuan(const QVariant& value) {
    // The shortest decimal text of the number ("19.9", not 19.899999999999998578...), read by its
    // digits: the whole yuan, two digits of fen and the third, which rounds.
    const QString text = Decimal::fromDouble(Numbers::realValue(value)).plainText();
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? digits : digits.first(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    qint64 fen = 0;
    for (QChar c : whole)
        fen = shifted(fen, c.digitValue(), negative);
    for (qsizetype i = 0; i < 2; ++i)
        fen = shifted(fen, i < fraction.size() ? fraction[i].digitValue() : 0, negative);
    if (fraction.size() > 2 && fraction[2].digitValue() >= 5)
        fen = negative ? Numbers::saturatedSubtract(fen, 1) : Numbers::saturatedAdd(fen, 1);
    return Money::fen(fen);
}

QString Money::yuanText() const {
    // In whole numbers: qint64's smallest value has no positive counterpart, so its digits are
    // taken from the unsigned magnitude.
    return yuanDigits(m_fen < 0, m_fen < 0 ? quint64(0) - quint64(m_fen) : quint64(m_fen));
}

QString Money::timesText(qint64 count) const {
    // Two 64-bit factors fit in 128 bits.
    const __int128 product = __int128(m_fen) * count;
    const unsigned __int128 magnitude =
        product < 0 ? (unsigned __int128)0 - (unsigned __int128)product : (unsigned __int128)product;
    return QStringLiteral("￥") + yuanDigits(product < 0, magnitude);
}

QString Money::yuanNumberText() const {
    QString text = yuanText();
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

QString Money::text() const {
    return QStringLiteral("￥") + yuanText();
}

Money Money::operator+(Money other) const {
    return fen(Numbers::saturatedAdd(m_fen, other.m_fen));
}

Money Money::operator-(Money other) const {
    return fen(Numbers::saturatedSubtract(m_fen, other.m_fen));
}

Money Money::operator*(qint64 count) const {
    qint64 product = 0;
    if (!qMulOverflow(m_fen, count, &product)) return fen(product);
    return fen((m_fen < 0) == (count < 0) ? kMax : kMin);
}
