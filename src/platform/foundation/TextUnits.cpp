#include "TextUnits.h"

namespace TextUnits {

QString leftWhole(const QString& text, int units) {
    int n = qBound(0, units, int(text.size()));
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate()) --n;
    return text.left(n);
}

} // namespace TextUnits
