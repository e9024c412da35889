#pragma once

#include <QString>

class QEvent;
class QFontMetricsF;
class QObject;
class QSizeF;
class QStyle;

// The label rules, which every label of every page gets without code of its own.
//
// Its text as it is: a label that keeps Qt's automatic format (which takes any text that looks
// like HTML for markup: "<b>苹果</b>" in bold, an "<img src=file:...>" loaded) is made plain when
// it is first polished, before it is first shown or sized; so a server's or a person's text never
// becomes markup, whatever page shows it. A label whose text is the app's own markup says so with
// setTextFormat(Qt::RichText) (RichTextLabel does), and escapes every outside text it puts into it.
// The application object hands every event to willDeliver().
//
// On the lines it has: a plain-text label that does not wrap shows its text on the lines its
// height holds (one at least). A text of more lines shows the rest on its last line, each line
// break a blank (a text that ends in the line break Return adds is one line), and a line wider
// than the label ends in "…" where it is cut, never in half a character at the edge. Only what is
// drawn changes: text() stays the text that was set. The application's style (style()) draws
// the labels' texts this way.
class LabelTextFormat final {
public:
    static void willDeliver(QObject* receiver, const QEvent* event);

    // What a label that does not wrap draws of `text` in a text area of `size`, its font measured
    // by `metrics`.
    static QString shownText(const QString& text, const QFontMetricsF& metrics, const QSizeF& size);
    // The application's style: the platform's own (`baseKey`, a QStyleFactory key), drawing the
    // labels' texts on their lines.
    static QStyle* style(const QString& baseKey);
};
