#pragma once

#include <QString>
#include <QStringList>

// Texts counted in UTF-16 units, as the phone's text lengths are, cut without leaving half a
// character behind.
namespace TextUnits {

// The first `units` units of the text (all of it when it is shorter), one fewer when the cut would
// split a surrogate pair, so that an emoji at the cut goes whole.
QString leftWhole(const QString& text, int units);

// The text without its last composed character (a grapheme: a surrogate pair, a letter with its
// combining marks, a keycap or flag sequence all go whole); empty text stays empty.
QString withoutLastComposed(const QString& text);

// The text's first `count` composed characters (graphemes, as withoutLastComposed takes them), one
// an entry; fewer when the text has fewer.
QStringList firstComposed(const QString& text, int count);

} // namespace TextUnits
