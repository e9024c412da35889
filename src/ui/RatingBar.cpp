/*
 * Builds two matching rows of star labels and shows a value by widening the parent of the upper
 * row, whose right edge clips its children. A tap or drag turns the touch's x into a slot number,
 * and tap() and pan() pass it to fillSlots() before they report the value to the delegate. The
 * slot width is fixed in the constructor, so a later resize of the bar does not move the stars.
 */
#include "RatingBar.h"

#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <cmath>

namespace {
constexpr int kSlots = 7;
constexpr int kStars = 5;
constexpr double kStarShare = 0.8;

// Positions are relative to the layer. Both layers start at the bar's origin, so the two rows
// coincide. With slots 50 wide, star 2 has its centre at x 125 and a side of 40, so it spans 105
// to 145.
void addStars(QWidget* layer, const QString& imageName, double starWidth, int barHeight) {
    const QPixmap picture = Image::named(imageName);
    const double side = kStarShare * starWidth;
    for (int k = 0; k < kStars; ++k) {
        auto* star = new QLabel(layer);
        star->setObjectName(imageName + QString::number(k));
        star->setPixmap(picture);
        star->setScaledContents(true);
        const QPointF centre(starWidth * (k + 0.5), barHeight / 2.0);
        star->setGeometry(QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side)).toRect());
    }
}
} // namespace

RatingBar::RatingBar(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_starWidth(frame.width() / double(kSlots))
    , m_bottomView(new QWidget(this))
    , m_topView(new QWidget(this)) {
    // Must come before the layers are filled: rect() and height() below read the new size.
    setGeometry(frame);
    Layer::of(this)->setBackgroundColor(Qt::white);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    m_bottomView->setGeometry(rect());
    // Touches on the stars have to pass through to the bar, which the recognizers are attached to.
    m_bottomView->setAttribute(Qt::WA_TransparentForMouseEvents);
    addStars(m_bottomView, QStringLiteral("kongfen"), m_starWidth, height());
    m_topView->setObjectName(QStringLiteral("topView"));
    m_topView->setGeometry(0, 0, 0, 0);
    m_topView->setAttribute(Qt::WA_TransparentForMouseEvents);
    addStars(m_topView, QStringLiteral("pingfen"), m_starWidth, height());
    new TapGestureRecognizer(this, [this](GestureRecognizer* recognizer) { tap(recognizer); });
    new PanGestureRecognizer(this, [this](GestureRecognizer* recognizer) { pan(recognizer); });
}

void RatingBar::setStarNumber(qint64 starNumber) {
    if (starNumber == m_starNumber) return;
    m_starNumber = starNumber;
    fillSlots(int(starNumber) + 1);
}

void RatingBar::setViewColor(const QColor& viewColor) {
    if (viewColor == m_viewColor) return;
    m_viewColor = viewColor;
    for (QWidget* view : {static_cast<QWidget*>(this), m_topView, m_bottomView})
        Layer::of(view)->setBackgroundColor(viewColor);
}

void RatingBar::actionDelegate(qint64 tag, qint64 number) {
    if (m_delegate) m_delegate->ratingViewTag(tag, number);
}

int RatingBar::slotAt(GestureRecognizer* recognizer) const {
    // With slots 50 wide, x 130 gives 2 and x 320 gives 6. Truncation also puts x -20 in slot 0,
    // while x -60 gives -1.
    return int(std::trunc(recognizer->locationInView(this).x() / m_starWidth));
}

void RatingBar::fillSlots(int slots) {
    m_topView->setGeometry(0, 0, int(std::lround(slots * m_starWidth)), height());
}

void RatingBar::tap(GestureRecognizer* recognizer) {
    if (!m_enable) return;
    const int k = slotAt(recognizer);
    fillSlots(k + 1);
    // Slots 5 and 6 hold no star, so a tap in either is stored as 5.
    m_starNumber = k < kStars ? k : kStars;
    actionDelegate(Tag::of(this), m_starNumber);
}

void RatingBar::pan(GestureRecognizer* recognizer) {
    if (!m_enable) return;
    const int k = slotAt(recognizer);
    // A drag outside slots 0 to 5 keeps the last value, and one within the same slot needs no
    // redrawing. The delegate is told in both cases.
    if (k >= 0 && k <= kStars && k != m_starNumber) {
        fillSlots(k + 1);
        m_starNumber = k;
    }
    actionDelegate(Tag::of(this), m_starNumber);
}
