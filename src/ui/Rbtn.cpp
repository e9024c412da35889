/*
 * Builds a tile from labels that are made on first use, and turns mouse presses into calls of one
 * stored action. The setters go through the label getters, so giving the tile content also creates
 * the label for it. The picture is kept at its original size and fitted again from that whenever
 * the tile is resized. m_touching ties a release to its press: once cancelTouch() has cleared it,
 * a release that still arrives is ignored.
 */
#include "Rbtn.h"

#include "NibFontRule.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
QLabel* makeLabel(QWidget* parent, const QRect& frame, qreal white, qreal fontSize, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Font::systemFontOfSize(fontSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(white, white, white));
    label->setPalette(palette);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    label->show();
    return label;
}
} // namespace

Rbtn::Rbtn(QWidget* parent)
    : QWidget(parent)
    , m_imageViewWidth(NibFontRule::scaled(40)) {}

Rbtn::Rbtn(const QRect& frame, QWidget* parent)
    : Rbtn(parent) {
    setGeometry(frame);
}

// Holds one target at a time, so a second call replaces the first. The target is a guarded pointer
// that turns null when the object is destroyed, and fire() then does nothing.
void Rbtn::addTarget(QObject* target, Action action, int controlEvents) {
    m_delegate = target;
    m_methodAction = std::move(action);
    m_controlEvent = controlEvents;
}

QLabel* Rbtn::imageView() {
    if (!m_imageView) {
        m_imageView = new QLabel(this);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setAlignment(Qt::AlignCenter);
        // First placed inside the tile's margins, then held by its centre and size.
        m_imageView->setGeometry(5, 5, width() - 10, height() - 30);
        layoutImageView();
        m_imageView->show();
    }
    return m_imageView;
}

QLabel* Rbtn::titleLable() {
    // The frame is worked out once, from the tile's size at this first call, so the tile needs its
    // size by then.
    if (!m_titleLable)
        m_titleLable = makeLabel(this, QRect(0, height() - 28, width(), 15), 0.4, 12, "titleLable");
    return m_titleLable;
}

QLabel* Rbtn::custLable() {
    if (!m_custLable)
        m_custLable = makeLabel(this, QRect(0, height() - 13, width(), 13), 0.451, 11, "custLable");
    return m_custLable;
}

void Rbtn::layoutImageView() {
    // Returns instead of calling imageView(), so that resizing a tile without a picture does not
    // create the label.
    if (!m_imageView) return;
    const qreal side = m_imageViewWidth;
    // For a tile 80 wide and 100 high with a side of 40, the centre is (40, 40) and the frame (20,
    // 20, 40, 40).
    const QRectF frame(width() / 2.0 - side / 2, height() * 0.4 - side / 2, side, side);
    m_imageView->setGeometry(frame.toRect());
    showImage();
}

void Rbtn::showImage() {
    if (!m_imageView) return;
    if (m_image.isNull()) {
        m_imageView->setPixmap(QPixmap());
        return;
    }
    // Fitted inside the square, keeping the picture's proportions, at the screen's scale.
    const qreal scale = m_imageView->devicePixelRatioF();
    // Scaled in device pixels: at scale 2 a 40-point square is 80 pixels, so a 200 by 100 picture
    // becomes 80 by 40. The ratio set next makes it show as 40 by 20 points instead of twice that.
    QPixmap fitted =
        m_image.scaled(m_imageView->size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(scale);
    m_imageView->setPixmap(fitted);
}

void Rbtn::setImage(const QPixmap& image, int) {
    m_image = image;
    // Called for its side effect of making the label. The showImage() after it is needed when the
    // label already existed.
    imageView();
    showImage();
}

void Rbtn::setTitle(const QString& title, int) {
    titleLable()->setText(title);
}

void Rbtn::setcustTitle(const QString& title, int) {
    custLable()->setText(title);
}

void Rbtn::setAlpha(qreal alpha) {
    m_alpha = qBound<qreal>(0, alpha, 1);
    if (m_alpha >= 1) {
        // Removing the effect also deletes it, and a fully opaque tile is then painted directly.
        // Below 1, an opacity effect already in place is reused.
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(m_alpha);
}

void Rbtn::setTouchDownImage() {
    Layer::of(imageView())->setBackgroundColor(QColor(0, 0, 0, 102));
}

void Rbtn::setTouchUpInsideImage() {
    // Only looks for a layer that exists, so clearing the shade does not create the picture label,
    // unlike setting it.
    if (Layer* layer = Layer::existing(m_imageView)) layer->setBackgroundColor(Qt::transparent);
}

QPixmap Rbtn::chouuser(const QPixmap& image, qreal) const {
    if (image.isNull()) return {};
    const qreal scale = devicePixelRatioF();
    const QSizeF size = image.deviceIndependentSize();
    // A 60 by 30 pixel image with ratio 2 measures 30 by 15 points, and on a screen of scale 3 the
    // result has 90 by 45 pixels. The target rectangle below is in points, the source rectangle in
    // pixels.
    QPixmap result((size * scale).toSize());
    result.setDevicePixelRatio(scale);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Darken);
    painter.setOpacity(0.6);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    return result;
}

void Rbtn::fire() {
    if (m_delegate && m_methodAction) m_methodAction(this);
}

void Rbtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_touching) {
        event->ignore();
        return;
    }
    m_touching = true;
    // The action may delete the tile. The guarded pointer is then null and no member is touched
    // afterwards.
    QPointer<Rbtn> self(this);
    if (m_controlEvent == kControlEventTouchDown) fire();
    if (self) setAlpha(0.6);
}

void Rbtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_touching) {
        event->ignore();
        return;
    }
    // Cleared before the action runs, so an action that hides or disables the tile does not cancel
    // a touch that has already ended.
    m_touching = false;
    // Qt keeps sending mouse events to the widget that was pressed, so a release outside the tile
    // arrives here too.
    if (!rect().contains(event->position().toPoint())) {
        setAlpha(1);
        return;
    }
    QPointer<Rbtn> self(this);
    if (m_controlEvent == kControlEventTouchUpInside) fire();
    if (self) setAlpha(1);
}

void Rbtn::cancelTouch() {
    if (!m_touching) return;
    m_touching = false;
    setAlpha(1);
}

void Rbtn::hideEvent(QHideEvent* event) {
    cancelTouch();
    QWidget::hideEvent(event);
}

void Rbtn::changeEvent(QEvent* event) {
    // This event comes for enabling as well as disabling. A disabled widget gets no mouse release,
    // so the touch has to be ended here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) cancelTouch();
    QWidget::changeEvent(event);
}

void Rbtn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutImageView();
}
