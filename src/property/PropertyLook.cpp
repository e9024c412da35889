#include "PropertyLook.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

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

QWidget* filled(QWidget* parent, const QColor& colour) {
    auto* widget = new QWidget(parent);
    Animation::setBackgroundColor(widget, colour);
    return widget;
}

QPixmap aspectFill(const QImage& image, const QSize& size) {
    if (image.isNull() || size.isEmpty()) return {};
    // Twice the points, for a sharp picture.
    const QSize pixels = size * 2;
    const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(scaled.copy((scaled.width() - pixels.width()) / 2,
                                                    (scaled.height() - pixels.height()) / 2, pixels.width(),
                                                    pixels.height()));
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

namespace {
constexpr int kNavigationBarHeight = 64;
} // namespace

DetailPage detailPage() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - kNavigationBarHeight);
    auto* scrollView = new ScrollView(view);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setGeometry(view->rect());
    scrollView->setBackgroundColor(Qt::white);
    scrollView->setAlwaysBounceVertical(true);
    return {view, scrollView};
}

void fitDetailContent(ScrollView* scrollView, int bottom) {
    scrollView->setContentSize(
        QSizeF(Screen::width(), qMax(bottom, Screen::height() - kNavigationBarHeight)));
}

} // namespace PropertyLook
