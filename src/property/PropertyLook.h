#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantMap>

class QLabel;
class QWidget;
class ScrollView;

// The small pieces of look that the property pages share.
namespace PropertyLook {

// The page background grey (white 0.973), also the strips between list rows.
QColor stripColor();
// Body text (white 0.2) and secondary text (white 0.6).
QColor textColor();
QColor greyColor();
// The yellow of the main buttons and of a chosen option.
QColor amberColor();
void setTextColor(QWidget* widget, const QColor& colour);
// A label of the system font at that size and colour.
QLabel* label(QWidget* parent, qreal fontSize, const QColor& colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The same, carrying the tag; and the label that carries a tag under `root`.
QLabel* taggedLabel(QWidget* parent, int tag, qreal fontSize, const QColor& colour,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
QLabel* labelWithTag(QWidget* root, int tag);
// The grey hint over a form's text view (13 points, top left, wrapping), named `name`, at
// `frame`. Taps go through it to the text view below, which then starts editing, as they go
// through a label on the phone.
QLabel* placeholder(QWidget* parent, const char* name, const QRect& frame);
// The label, given the object name.
QLabel* named(QLabel* label, const char* name);
// A plain widget filled with one colour.
QWidget* filled(QWidget* parent, const QColor& colour);
// A white band across the screen at `top`, `height` points high.
QWidget* whiteBand(QWidget* parent, int top, int height);

// The grey strip under a repair or complaint row.
constexpr int kRowBandHeight = 5;
// The red dot of an unread row.
constexpr int kUnreadDotSide = 8;
// The space between the lines of a detail page's long texts.
constexpr qreal kDetailLineSpacing = 6;

// A page's view (the screen below the navigation bar) filled by a scroll view of that name and
// background that bounces vertically.
struct ScrollPage {
    QWidget* view;
    ScrollView* scrollView;
};
ScrollPage scrollPage(const char* name, const QColor& background);
// A detail page's: white, "scrollView".
ScrollPage detailPage();
// The text at the label's width as rich text with kDetailLineSpacing between its lines; the label
// takes the text's height.
void setSpacedText(QLabel* label, const QString& text);
// A 1-point light grey frame (white 0.933) with rounded corners around a text box.
void frame(QWidget* widget, qreal cornerRadius);
// The scroll view's content: the screen's width and `bottom` points, at least the page's height.
void fitDetailContent(ScrollView* scrollView, int bottom);
// The image scaled to cover `size` and cut to it around its middle (a clipped aspect-fill view).
QPixmap aspectFill(const QImage& image, const QSize& size);

} // namespace PropertyLook
