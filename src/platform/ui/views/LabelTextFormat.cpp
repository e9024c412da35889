/*
 * Applies two rules to labels at two moments. When a label is polished, willDeliver() turns
 * automatic text format into plain text; when it is painted, the proxy style from style() passes
 * its unwrapped text through shownText(), which fits it to the label's rectangle. Neither step
 * changes the label's stored text.
 */
#include "LabelTextFormat.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QSizeF>
#include <cmath>

namespace {
// Draws the text of a label that does not wrap on the lines the label has; everything else as the
// base style does.
class LabelLineStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override {
        const auto* label = painter ? dynamic_cast<const QLabel*>(painter->device()) : nullptr;
        if (!label || (flags & Qt::TextWordWrap) || text.isEmpty()) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        // Measured with the painter's font on its own device, so the cut falls where the drawn
        // glyphs end.
        const QFontMetricsF metrics(painter->font(), painter->device());
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled,
                                  LabelTextFormat::shownText(text, metrics, rect.size()), textRole);
    }
};
} // namespace

void LabelTextFormat::willDeliver(QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::Polish) return;
    auto* label = qobject_cast<QLabel*>(receiver);
    if (label && label->textFormat() == Qt::AutoText) label->setTextFormat(Qt::PlainText);
}

QString LabelTextFormat::shownText(const QString& text, const QFontMetricsF& metrics, const QSizeF& size) {
    // The pair \r\n comes first in the pattern, so it counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    QStringList lines = text.split(lineBreak);
    // The lines its height holds: the first takes the font's height, each further one its spacing.
    const qsizetype held =
        1 +
        qMax<qsizetype>(0, qsizetype(std::floor((size.height() - metrics.height()) / metrics.lineSpacing())));
    // With font height 16, line spacing 20 and a label 56 high, held is 1 + 2 = 3. The lines a, b,
    // c, an empty one and d then become a, b and "c d"; skipping empty lines keeps stray blanks
    // out of the joined line.
    if (lines.size() > held) {
        QStringList last;
        for (const QString& line : lines.mid(held - 1))
            if (!line.isEmpty()) last << line;
        lines = lines.mid(0, held - 1) << last.join(u' ');
    }
    // Cutting comes after joining, so the merged last line gets a single ellipsis at its end.
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, size.width());
    return lines.join(u'\n');
}

QStyle* LabelTextFormat::style(const QString& baseKey) {
    return new LabelLineStyle(baseKey);
}
