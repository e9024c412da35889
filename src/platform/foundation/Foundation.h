#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small helpers for the value conventions the app's code relies on: a JSON null is a value of its
// own (not a missing one), any value has a "%@" text, digests are lower-case hex, and URL texts are
// percent-escaped with a choice of reserved characters.
namespace Foundation {

// The null value of a decoded reply ({"a": null}). A missing value is an invalid QVariant.
QVariant null();
bool isNull(const QVariant& value);
// Missing or null.
bool isNil(const QVariant& value);

// The "%@" text of a value: texts as they are, numbers in their shortest form (9 -> "9",
// 1.5 -> "1.5"), booleans "1" / "0", null "<null>", a missing value "(null)", dates as
// "yyyy-MM-dd HH:mm:ss +0000", containers as compact JSON.
QString describe(const QVariant& value);
// The format with each "%@" replaced by the next text, in order (the phone's text formats); a
// "%@" without a text left stays as it is.
QString formatted(const QString& format, const QStringList& texts);
// The "%@" text of a value, or nothing (a null text) for a missing or null one.
QString textOf(const QVariant& value);

QString md5Hex(const QByteArray& bytes);
QString md5Hex(const QString& text); // of the UTF-8 bytes
QString sha1Hex(const QByteArray& bytes);

// Percent-escapes the UTF-8 bytes of `text`. Letters, digits and "-._~" always stay; the other
// characters that may stand in a URL ("!$&'()*+,/:;=?@#[]") stay unless listed in `alsoEscape`;
// everything else (spaces, quotes, "%", non-ASCII, ...) is escaped.
QString percentEncode(const QString& text, const QByteArray& alsoEscape = {});
// The text with its "%XX" escapes decoded as UTF-8. A "%" that starts no escape stays as it is;
// a text whose escapes do not make UTF-8 comes back unchanged.
QString percentDecode(const QString& text);

// The text as a JSON string: in double quotes, with the quote, the backslash and the control
// characters (below U+0020) escaped; every other character stays as it is.
QString jsonQuoted(const QString& text);
// The same, appended to `out`.
void appendJsonQuoted(QString& out, const QString& text);

// The current local time as "yyyy-MM-dd HH:mm:ss.SSSSSS", with real microseconds.
QString microsecondTimestamp();

} // namespace Foundation
