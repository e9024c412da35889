/*
 * Builds HTML strings with inline styles from plain text. Coloured ranges are split into three
 * runs and go through html(), while line spacing uses one paragraph per line.
 */
#include "platform/ui/views/AttributedText.h"

namespace {
QString htmlEscaped(const QString& text) {
    // Escape first: done after the replacement, it would turn the inserted break tags into visible
    // text.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return html;
}
} // namespace

namespace AttributedText {

QString html(const QList<Run>& runs) {
    QString html;
    for (const Run& run : runs) {
        QStringList style;
        if (run.color.isValid()) style << QStringLiteral("color:%1").arg(run.color.name());
        if (run.fontSize > 0) style << QStringLiteral("font-size:%1px").arg(run.fontSize);
        style << QStringLiteral("text-decoration:%1").arg(run.underline ? "underline" : "none");
        // Both values go into one arg() call, so a "%1" typed in the run's text is not taken for a
        // placeholder.
        html += QStringLiteral("<span style=\"%1\">%2</span>")
                    .arg(style.join(QLatin1Char(';')), htmlEscaped(run.text));
    }
    return html;
}

QString lineSpaced(const QString& text, qreal spacing) {
    // Each line of the text is its own paragraph, so the distance applies between all of them.
    QString html;
    for (const QString& line : text.split(QLatin1Char('\n')))
        html += QStringLiteral(
                    "<p style=\"margin:0; -qt-line-height-type:line-distance; line-height:%1px\">%2</p>")
                    .arg(spacing)
                    .arg(line.toHtmlEscaped());
    return html;
}

QString withColoredRange(const QString& text, qsizetype start, qsizetype length, const QColor& color) {
    // Start is clamped first because the limit for the length depends on it. For a text of 5
    // characters, start 3 and length 10 become 3 and 2; a start of -2 becomes 0 with the length
    // not shortened for it.
    start = qBound<qsizetype>(0, start, text.size());
    length = qBound<qsizetype>(0, length, text.size() - start);
    return html({{text.left(start), QColor()},
                 {text.mid(start, length), color},
                 {text.mid(start + length), QColor()}});
}

} // namespace AttributedText
