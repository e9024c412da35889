#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Checks of what a person meets on a window, for any page a test shows.
namespace ScreenChecks {

// Whether the texts can be read: every visible, enabled label, button and text field with text (a
// field's placeholder while it is empty) is drawn twice,
// with its text and without it, and the pixels its text changes are compared with what lies
// beneath them. A text whose best pixel has a contrast ratio below the minimum against the
// background under it (white on white: no pixel changes at all) is unreadable. A text whose widget
// is wholly covered by something else is not looked at.
struct Finding {
    QString widget; // class and object name, after the object names of its ancestors
    QString text;
    double ratio = 1; // the contrast measured (see each check); 1 when it drew nothing
};
QList<Finding> unreadableTexts(QWidget* window, double minimum = 1.5);
// Whether every part of the texts can be read: the text's colour (its pixel that stands out most)
// against each pixel of what lies beneath its pixels. A text laid partly on a dark ground and partly
// on a light panel passes unreadableTexts (its best pixel is on the dark) but not this; a text on a
// busy picture may fail it, so it suits texts on plain grounds. The finding's ratio is the worst.
QList<Finding> textsWithUnreadableParts(QWidget* window, double minimum = 1.5);
// Whether the stamps laid over pictures can be read: a label that shows a picture of its own (no
// text) wholly over a larger label's picture (the round 已售罄 over a product) carries what it says
// inside that picture, and the picture beneath differs from row to row. Its ink (where its picture
// is at least half opaque, as the window shows it) must either hold a light and a dark that stand
// the minimum apart (white text on a dark disc), or, for a mark of one colour (an icon), stand the
// minimum apart from the picture beneath. A grey ring with grey text on a pink picture is neither.
// 3:1, as for any graphic a person must make out.
QList<Finding> faintStamps(QWidget* window, double minimum = 3.0);
QString describe(const Finding& finding);

// WCAG's contrast ratio of two colours (1 to 21); alpha is ignored.
double contrastRatio(const QColor& a, const QColor& b);

// Whether a tap on a text input reaches it: a label lying over a visible, enabled text field or
// text view (a placeholder, a hint) must let the tap through to the input below, or the input
// never starts editing and what is typed goes nowhere. Gives each label that takes the tap itself,
// with the input it covers.
QStringList labelsOverInputs(QWidget* window);

// Whether outside texts are shown as they are: every label under `root` whose text holds `markup`
// (a server's or a person's text that looks like HTML, such as "<b>x</b>") and draws it as markup
// (rich text, or Qt's automatic format taking it for HTML), by its path and text.
QStringList textsShownAsMarkup(QWidget* root, const QString& markup);

} // namespace ScreenChecks
