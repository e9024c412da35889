#include "TextUnits.h"

#include <QTextBoundaryFinder>

namespace TextUnits {

QString leftWhole(const QString& text, int units) {
    int n = qBound(0, units, int(text.size()));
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

} // namespace TextUnits
