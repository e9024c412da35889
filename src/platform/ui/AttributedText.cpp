#include "AttributedText.h"

QString AttributedText::withColoredRange(const QString& text, qsizetype start, qsizetype length,
                                         const QColor& color) {
    start = qBound<qsizetype>(0, start, text.size());
    length = qBound<qsizetype>(0, length, text.size() - start);
    QString markup = text.left(start).toHtmlEscaped();
    if (length > 0)
        markup += QStringLiteral("<span style=\"color:%1\">%2</span>")
                      .arg(color.name(QColor::HexArgb), text.mid(start, length).toHtmlEscaped());
    markup += text.mid(start + length).toHtmlEscaped();
    // Always read as markup, also when nothing in it looks like a tag.
    return QStringLiteral("<span>%1</span>").arg(markup);
}
