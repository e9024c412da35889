#pragma once

#include <QVariant>
#include <QtGlobal>
#include <optional>

// Numbers from outside (JSON replies, user defaults, push payloads, request fields, files) become
// integers only here. The range is checked before any cast: converting a number that does not fit
// is undefined behaviour, and a silent truncation would read 4294967496 as 200.
namespace Numbers {

// What kind of number a value's type holds (QVariant has a type for every C++ number type).
enum class Kind { None, Signed, Unsigned, Real };
Kind kindOf(const QVariant& value);

// The whole number a value holds exactly: an integer type within range, a double without a
// fraction within range, or a decimal integer text (surrounding space allowed). Nothing for
// anything else, a boolean included.
std::optional<qint64> exactInteger(const QVariant& value);
// The same, within int's range.
std::optional<int> exactInt(const QVariant& value);

// The readers' lenient integer: numbers toward zero, a numeric text by its value ("12" -> 12,
// " 1.9" -> 1, "1e300" -> the maximum), booleans 1 and 0; stopped at qint64's limits. Anything
// else (other text, NaN, containers, null, missing) gives 0.
qint64 saturatedInteger(const QVariant& value);

// The same stopped at int's limits: the one way a server's number becomes an int ("1e300" and
// "4294967298" give the maximum, never a wrapped or undefined value).
int saturatedInt(const QVariant& value);

// The readers' lenient real number (amounts, discounts): a number, or a numeric text by its value
// ("8.5" -> 8.5); anything else, and a value that is not finite, gives 0.
double realValue(const QVariant& value);

// A double toward zero, stopped at qint64's limits; NaN gives 0.
qint64 clampToInt64(double value);
// A 64-bit number stopped at int's limits.
int clampToInt(qint64 value);

// Sums and differences that stop at the type's limits instead of wrapping around.
qint64 saturatedAdd(qint64 a, qint64 b);
qint64 saturatedSubtract(qint64 a, qint64 b);

// A length that a delegate or a caller gave (a row's height, a header's extent): itself when
// finite and not negative; 0 for a negative one, NaN or an infinity.
qreal saneLength(qreal value);

} // namespace Numbers
