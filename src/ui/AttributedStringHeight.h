#pragma once

#include <QtGlobal>

class QTextDocument;

// Height of rich text laid out at a width with extra space between lines.
class AttributedStringHeight final {
public:
    // Gives every paragraph of `string` the line spacing (kept in the caller's document) and
    // word wrapping, then returns the height the text takes at `width` with no page margin.
    // `horizonSpace` is accepted and not applied.
    static qreal calculateHeightForString(QTextDocument* string, qreal width, qreal lineSpace,
                                          qreal horizonSpace);
    static qreal calculateHeightForString(QTextDocument* string, qreal width, qreal lineSpace);
};
