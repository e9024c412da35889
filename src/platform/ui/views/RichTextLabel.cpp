/*
 * Shows markup in a QLabel and measures the height it needs in a throwaway QTextDocument. Display
 * and measurement both go through renderedMarkup(), so line breaks count the same in each.
 */
#include "platform/ui/views/RichTextLabel.h"

#include "platform/ui/views/Font.h"

#include <QTextDocument>
#include <cmath>

namespace {
qreal heightOf(const QString& markup, qreal width, const QFont& font) {
    QTextDocument document;
    // A document has a margin by default, which would add to the height and narrow the lines.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(RichTextLabel::renderedMarkup(markup));
    document.setTextWidth(width);
    return std::ceil(document.size().height());
}
} // namespace

RichTextLabel::RichTextLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The delegate is looked up at each click, so it can be set or cleared after construction.
    connect(this, &QLabel::linkActivated, this, [this](const QString& url) {
        if (m_delegate) m_delegate->richTextLabelDidSelectLink(this, url);
    });
}

void RichTextLabel::setMarkup(const QString& markup) {
    m_markup = markup;
    setText(renderedMarkup(markup));
}

void RichTextLabel::setFontSize(qreal points) {
    setFont(Font::systemFontOfSize(points));
}

qreal RichTextLabel::optimumHeight(qreal width) const {
    return heightOf(m_markup, width, font());
}

qreal RichTextLabel::optimumHeight(const QString& markup, qreal width, qreal fontSize) {
    return heightOf(markup, width, Font::systemFontOfSize(fontSize));
}

QString RichTextLabel::renderedMarkup(const QString& markup) {
    QString text = markup;
    // The pair goes first: replacing "\n" alone would leave a stray "\r" before the tag.
    // "a\r\nb\nc" becomes "a<br/>b<br/>c".
    text.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    // Qt takes a text without tags as plain text; the explicit wrapper keeps it rich.
    return QStringLiteral("<html><body>") + text + QStringLiteral("</body></html>");
}
