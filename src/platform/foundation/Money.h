#pragma once

#include <QAnyStringView>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>
#include <compare>

// An amount of money in whole fen (a hundredth of a yuan), exact at any size: amounts are read
// once from the form a server sends them in, summed, multiplied by a count and discounted in fen,
// and written as yuan text in one place. Sums and products stop at qint64's limits instead of
// wrapping around.
class Money final {
public:
    constexpr Money() = default; // 0

    static constexpr Money fen(qint64 fen) {
        Money money;
        money.m_fen = fen;
        return money;
    }
    // An amount sent in fen: an integer, or a numeric text read as the readers' lenient integer
    // (Numbers::saturatedInteger: "1990" is 1990 fen, a decimal 19.9 or "19.9" is 19 fen, toward
    // zero). Anything else is 0.
    // "1990.5" and 1990.6 are both 1990 fen, "abc" is 0, and a number past qint64's limits
    // ("1e300", 1e300) stops at the limit. This is the one reading of an amount in fen: every
    // page reads a fen field of a reply through it, never through QVariant's own conversions.
    static Money fromFen(const QVariant& value);
    // The member `key` of a reply's record, sent in fen (missing or null: 0).
    static Money fromFen(const QVariantMap& record, QAnyStringView key);
    // An amount sent in yuan: a number or a numeric text ("19.9" and 19.9 are 1990 fen), rounded
    // to the nearest fen by its decimal digits (a half fen away from zero). Anything else, and a
    // value that is not finite, is 0. The one reading of an amount in yuan.
    static Money fromYuan(const QVariant& value);
    // The member `key` of a reply's record, sent in yuan (missing or null: 0).
    static Money fromYuan(const QVariantMap& record, QAnyStringView key);

    constexpr qint64 inFen() const { return m_fen; }
    constexpr bool isZero() const { return m_fen == 0; }

    // Yuan with two decimals: "19.90", "0.01", "-0.50".
    QString yuanText() const;
    // The amount as the pages show it: "￥" and the yuan text ("￥19.90", "￥-0.50").
    QString text() const;
    // Yuan as a plain number, for a request field sent in yuan: no trailing zeros in the fraction
    // and no point for whole yuan ("25", "25.5", "0.07", "-0.5").
    QString yuanNumberText() const;

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    // The amount `count` times (a line's price times its quantity).
    Money operator*(qint64 count) const;
    // The text() of the amount `count` times, exact past qint64's limits, where the product itself
    // would stop: a row's total of a quantity in the billions of billions is still the product.
    QString timesText(qint64 count) const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }

    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) { return a.m_fen <=> b.m_fen; }

private:
    qint64 m_fen = 0;
};

Q_DECLARE_METATYPE(Money)
