/*
 * Gives push buttons a flat look with one background image per state, kept as dynamic properties
 * on the button itself. Setting an image or the default style installs a content painter on the
 * button's Layer; at each paint it works out the current state, picks that state's image and draws
 * it under the title and icon. No state is stored here, so the look follows the button's own
 * enabled, down and checked flags.
 */
#include "Bootstrap.h"

#include "platform/ui/views/Layer.h"

#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
bool isSingleState(int state) {
    return state == Bootstrap::StateNormal || state == Bootstrap::StateHighlighted ||
           state == Bootstrap::StateDisabled || state == Bootstrap::StateSelected;
}

QByteArray propertyName(int state) {
    // Each state has a property of its own, so state 1 is kept under "nwBackgroundImage1".
    return QByteArrayLiteral("nwBackgroundImage") + QByteArray::number(state);
}

void paintButton(QPushButton* button, QPainter& painter) {
    // A fill the button's style sheet gives (its "background-color", "border"), as Qt's own widgets
    // draw it; without a style sheet, or with one that gives no fill, this draws nothing.
    QStyleOption panel;
    panel.initFrom(button);
    button->style()->drawPrimitive(QStyle::PE_Widget, &panel, &painter, button);
    const QPixmap image = Bootstrap::currentBackgroundImage(button);
    // The pixmap is stretched to the button's present rectangle, so an image made before a resize
    // still fills it.
    if (!image.isNull()) painter.drawPixmap(button->rect(), image);
    // The title and icon as Qt lays them out, without the bevel and without the pressed shift.
    QStyleOptionButton option;
    option.initFrom(button);
    // With these flags left in, the style could shift the label of a pressed or checked button or
    // treat it as focused.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
    option.features = QStyleOptionButton::Flat;
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    button->style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, button);
}

// The styled look replaces Qt's bevel; installed once per button.
void useStyledPainting(QPushButton* button) {
    Layer* layer = Layer::of(button);
    // This runs at every image change, so a painter already in place is kept.
    if (layer->hasContentPainter()) return;
    layer->setContentPainter([button](QPainter& painter) { paintButton(button, painter); });
}
} // namespace

void Bootstrap::addDefaultStyleWithHighlighted(QPushButton* button, bool highlighted, qreal cornerRadius,
                                               const QColor& borderColor) {
    if (!button) return;
    Layer* layer = Layer::of(button);
    layer->setMasksToBounds(true);
    layer->setBorderWidth(1);
    // An invalid colour stands for "none given"; the border keeps its width of 1 and is merely
    // clear.
    layer->setBorderColor(borderColor.isValid() ? borderColor : QColor(Qt::transparent));
    layer->setCornerRadius(cornerRadius);
    useStyledPainting(button);
    if (highlighted)
        setBackgroundImage(button, buttonImageFromColor(button, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f)),
                           StateHighlighted);
}

void Bootstrap::setBackgroundColor(QPushButton* button, const QColor& color, int state) {
    // A sum of states is refused: highlighted with disabled makes 1 + 2 = 3, which is none of the
    // four values.
    if (!button || !isSingleState(state)) return;
    setBackgroundImage(button, buttonImageFromColor(button, color), state);
}

QPixmap Bootstrap::buttonImageFromColor(const QPushButton* button, const QColor& color) {
    if (!button || button->width() <= 0 || button->height() <= 0) return {};
    QPixmap image(button->size());
    // At scale 1 a button of 40 by 20 gets an image of exactly 40 by 20 pixels.
    image.setDevicePixelRatio(1.0);
    image.fill(color);
    return image;
}

void Bootstrap::setBackgroundImage(QPushButton* button, const QPixmap& image, int state) {
    if (!button || !isSingleState(state)) return;
    // An invalid QVariant removes a dynamic property, so a null image leaves no entry behind.
    button->setProperty(propertyName(state).constData(), image.isNull() ? QVariant() : QVariant(image));
    useStyledPainting(button);
    button->update();
}

QPixmap Bootstrap::backgroundImage(const QPushButton* button, int state) {
    if (!button || !isSingleState(state)) return {};
    return button->property(propertyName(state).constData()).value<QPixmap>();
}

int Bootstrap::currentState(const QPushButton* button) {
    if (!button) return StateNormal;
    // The order of these checks is the precedence: a button both disabled and checked gives 2, not
    // 4.
    if (!button->isEnabled()) return StateDisabled;
    if (button->isDown()) return StateHighlighted;
    if (button->isChecked()) return StateSelected;
    return StateNormal;
}

QPixmap Bootstrap::currentBackgroundImage(const QPushButton* button) {
    const QPixmap image = backgroundImage(button, currentState(button));
    // A button with only a normal image therefore shows it in all states; the result is null when
    // that is missing too.
    return image.isNull() ? backgroundImage(button, StateNormal) : image;
}
