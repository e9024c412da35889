/*
 * Builds the colours, labels, bands and page frames that the property pages and list cells are put
 * together from. The small helpers feed the larger ones: a placeholder is a plain label that gets
 * a name, a geometry and mouse behaviour, and a detail page is a scroll page with fixed arguments.
 * Nothing is kept between calls, so a widget's state lives in the widget alone. Widgets made with
 * a parent belong to it in the usual Qt way.
 */
#include "PropertyLook.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/AttributedStringHeight.h"

#include <QLabel>
#include <QPalette>
#include <QTextDocument>
#include <QWidget>
#include <QtMath>

namespace PropertyLook {

QColor stripColor() {
    return QColor::fromRgbF(0.973f, 0.973f, 0.973f);
}

QColor textColor() {
    return QColor::fromRgbF(0.2f, 0.2f, 0.2f);
}

QColor greyColor() {
    return QColor::fromRgbF(0.6f, 0.6f, 0.6f);
}

QColor amberColor() {
    return QColor::fromRgbF(1.0f, 0.753f, 0.0f);
}

// Which palette role a widget paints its text with depends on its class: labels use WindowText,
// text inputs Text, buttons ButtonText. Setting all three lets one call serve each of them.
// Starting from the widget's own palette keeps its other roles.
void setTextColor(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QLabel* label(QWidget* parent, qreal fontSize, const QColor& colour, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setFont(Font::systemFontOfSize(fontSize));
    label->setAlignment(alignment);
    setTextColor(label, colour);
    return label;
}

QLabel* taggedLabel(QWidget* parent, int tag, qreal fontSize, const QColor& colour, Qt::Alignment alignment) {
    QLabel* tagged = label(parent, fontSize, colour, alignment);
    Tag::set(tagged, tag);
    return tagged;
}

// Gives null when the widget found is not a QLabel, so a tag put on a plain widget, such as a
// photo strip, has to be looked up with Tag::find instead.
QLabel* labelWithTag(QWidget* root, int tag) {
    return qobject_cast<QLabel*>(Tag::find(root, tag));
}

QLabel* placeholder(QWidget* parent, const char* name, const QRect& frame) {
    QLabel* hint = named(label(parent, 13, greyColor(), Qt::AlignLeft | Qt::AlignTop), name);
    hint->setGeometry(frame);
    hint->setWordWrap(true);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    return hint;
}

QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QWidget* filled(QWidget* parent, const QColor& colour) {
    auto* widget = new QWidget(parent);
    Animation::setBackgroundColor(widget, colour);
    return widget;
}

// The width is read from the screen once, here; the band does not follow a later resize of its
// parent.
QWidget* whiteBand(QWidget* parent, int top, int height) {
    QWidget* row = filled(parent, Qt::white);
    row->setGeometry(0, top, Screen::width(), height);
    return row;
}

// For example, an 800 by 400 image for a 100 by 100 view: the target is 200 by 200 pixels, the
// image scales to 400 by 200, and the copy starts at x = (400 - 200) / 2 = 100, y = 0.
QPixmap aspectFill(const QImage& image, const QSize& size) {
    if (image.isNull() || size.isEmpty()) return {};
    // Twice the points, for a sharp picture.
    const QSize pixels = size * 2;
    const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(scaled.copy((scaled.width() - pixels.width()) / 2,
                                                    (scaled.height() - pixels.height()) / 2, pixels.width(),
                                                    pixels.height()));
    // Without the ratio the pixmap would be drawn at twice the size asked for.
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

// The view is created without a parent, so the caller has to take it over, as RequestDetailPage
// does with setView. The scroll view is its child and goes with it.
ScrollPage scrollPage(const char* name, const QColor& background) {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    auto* scrollView = new ScrollView(view);
    scrollView->setObjectName(QString::fromLatin1(name));
    scrollView->setGeometry(view->rect());
    scrollView->setBackgroundColor(background);
    scrollView->setAlwaysBounceVertical(true);
    return {view, scrollView};
}

ScrollPage detailPage() {
    return scrollPage("scrollView", Qt::white);
}

// The label needs its font and width before this call, since both go into the measured height. The
// spacing is passed to the height call alone, so the HTML is taken from the document after it.
void setSpacedText(QLabel* label, const QString& text) {
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setPlainText(text);
    const qreal height =
        AttributedStringHeight::calculateHeightForString(&document, label->width(), kDetailLineSpacing);
    label->setTextFormat(Qt::RichText);
    label->setText(document.toHtml());
    label->resize(label->width(), qCeil(height));
}

void frame(QWidget* widget, qreal cornerRadius) {
    Layer* layer = Layer::of(widget);
    layer->setBorderWidth(1);
    layer->setBorderColor(QColor::fromRgbF(0.933f, 0.933f, 0.933f));
    layer->setCornerRadius(cornerRadius);
    layer->setMasksToBounds(true);
}

void fitDetailContent(ScrollView* scrollView, int bottom) {
    scrollView->setContentSize(QSizeF(
        Screen::width(), qMax(bottom, Screen::height() - NavigationController::kContentTopUnderOpaqueBar)));
}

} // namespace PropertyLook
