#pragma once

#include <QString>

// A decimal number, as the phone's decimal numbers are: made from a double it takes the shortest
// decimal text that reads back as the same double (0.1 is 0.1, not 0.1000000000000000055...), so
// that amounts computed in doubles can be cut and rounded by their decimal digits. A double that
// is not a number or is infinite gives the decimal "NaN", which every operation keeps.
class Decimal final {
public:
    Decimal() = default; // 0
    static Decimal fromDouble(double value);

    bool isNaN() const { return m_nan; }
    // The plain decimal text: no exponent, "." before a fraction, no trailing zeros in the fraction
    // and no leading zeros before the point ("-12.5", "0.001", "1200", "0"); "NaN" for NaN.
    QString plainText() const;
    // Rounded to a whole number; a value exactly half-way goes to the even neighbour (2.5 -> 2,
    // 3.5 -> 4, -2.5 -> -2).
    Decimal rounded() const;
    // The nearest double (NaN for NaN).
    double toDouble() const;

private:
    // The value is (m_negative ? -1 : 1) × m_digits × 10^m_exponent; m_digits has no leading zeros
    // and no trailing zeros ("" is zero, which is never negative).
    bool m_nan = false;
    bool m_negative = false;
    QString m_digits;
    int m_exponent = 0;
};
