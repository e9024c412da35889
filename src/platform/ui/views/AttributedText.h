#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Styled text for labels (set as rich text): runs of text with their own colour, size and underline,
// and a paragraph with extra space between its lines. The texts are escaped, so markup in them is
// shown as typed.
namespace AttributedText {

struct Run {
    QString text;
    QColor color; // invalid: the label's own colour
    bool underline = false;
    qreal fontSize = 0; // in points; 0: the label's own size
};

// The runs one after another, in one line of rich text.
QString html(const QList<Run>& runs);
// The text with `spacing` points between the bottom of a line and the top of the next; line
// breaks ("\n") in the text break the line.
QString lineSpaced(const QString& text, qreal spacing);
// The text with the range [start, start + length) in `color` and the rest in the label's own
// colour; the range is clamped to the text.
QString withColoredRange(const QString& text, qsizetype start, qsizetype length, const QColor& color);

} // namespace AttributedText
