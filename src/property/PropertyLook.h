#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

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
void setTextColor(QWidget* widget, const QColor& colour);
// A label of the system font at that size and colour.
QLabel* label(QWidget* parent, qreal fontSize, const QColor& colour,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A plain widget filled with one colour.
QWidget* filled(QWidget* parent, const QColor& colour);
// A detail page's view (the screen below the navigation bar) filled by a white scroll view that
// bounces vertically ("scrollView").
struct DetailPage {
    QWidget* view;
    ScrollView* scrollView;
};
DetailPage detailPage();
// The scroll view's content: the screen's width and `bottom` points, at least the page's height.
void fitDetailContent(ScrollView* scrollView, int bottom);
// The image scaled to cover `size` and cut to it around its middle (a clipped aspect-fill view).
QPixmap aspectFill(const QImage& image, const QSize& size);

} // namespace PropertyLook
