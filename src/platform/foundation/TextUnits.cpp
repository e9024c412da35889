/*
 * Cuts UTF-16 text without splitting characters: one cut checks only for a surrogate pair, the
 * others walk Qt's grapheme boundaries.
 */
#include "TextUnits.h"

#include <QTextBoundaryFinder>

namespace TextUnits {

QString leftWhole(const QString& text, int units) {
    int n = qBound(0, units, int(text.size()));
    // For "a" plus an emoji (3 units), units 2 lands between the pair's halves, so n drops to 1.
    // The size test keeps at(n) in range.
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate()) --n;
    return text.left(n);
}

QString withoutLastComposed(const QString& text) {
    if (text.isEmpty()) return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    const qsizetype start = graphemes.toPreviousBoundary();
    return text.left(start < 0 ? 0 : start);
}

QStringList firstComposed(const QString& text, int count) {
    QStringList characters;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // A zero or negative count gives an empty list; the finder begins at 0, in step with start.
    while (characters.size() < count && start < text.size()) {
        qsizetype end = graphemes.toNextBoundary();
        // Within the text there is always a next boundary; should there be none, the rest is one.
        if (end <= start) end = text.size();
        characters.append(text.mid(start, end - start));
        start = end;
    }
    return characters;
}

} // namespace TextUnits
