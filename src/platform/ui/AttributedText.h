#pragma once

#include <QColor>
#include <QString>

// A label text with one range in a colour of its own, as the phone's attributed string with a
// foreground colour over a range: the markup (rich text) for a QLabel, the rest of the text in
// the label's own colour. The range is clamped to the text; characters that markup would read
// ("<", "&", ...) show as they are.
class AttributedText final {
public:
    static QString withColoredRange(const QString& text, qsizetype start, qsizetype length,
                                    const QColor& color);
};
