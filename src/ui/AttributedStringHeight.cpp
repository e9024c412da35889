/*
 * Measures rich text by laying out a clone of the document at the wanted width. The line spacing
 * goes into the caller's document before the clone is made, so the clone carries it too.
 */
#include "AttributedStringHeight.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <memory>

qreal AttributedStringHeight::calculateHeightForString(QTextDocument* string, qreal width, qreal lineSpace,
                                                       qreal horizonSpace) {
    Q_UNUSED(horizonSpace)
    if (!string) return 0;

    QTextBlockFormat paragraph;
    paragraph.setLineHeight(lineSpace, QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(string);
    cursor.select(QTextCursor::Document);
    // Merging sets the line height alone and leaves each paragraph's other settings, such as
    // alignment and indents, as they were.
    cursor.mergeBlockFormat(paragraph);
    QTextOption option = string->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    string->setDefaultTextOption(option);

    // Measure a copy, so that the caller's page margin and text width stay as they were.
    const std::unique_ptr<QTextDocument> measured(string->clone());
    measured->setDefaultTextOption(option);
    measured->setDocumentMargin(0);
    // The width includes the document margin, so with the margin at 0 the text gets all of it.
    measured->setTextWidth(width);
    return measured->size().height();
}

qreal AttributedStringHeight::calculateHeightForString(QTextDocument* string, qreal width, qreal lineSpace) {
    return calculateHeightForString(string, width, lineSpace, -1);
}
