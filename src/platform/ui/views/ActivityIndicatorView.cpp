/*
 * Paints a twelve-spoke wheel and turns it by stepping a phase from a repeating timer. Starting
 * and stopping create and delete that timer, then pass through updateVisibility(), which derives
 * the hidden state from the animating and hides-when-stopped flags. Painting reads the phase,
 * colour and style, so whatever changes the look asks for a repaint.
 */
#include "platform/ui/views/ActivityIndicatorView.h"

#include "platform/foundation/Timer.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kSpokes = 12;

QColor defaultColor(ActivityIndicatorView::Style style) {
    return style == ActivityIndicatorView::Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white);
}
} // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_color(defaultColor(style)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    updateVisibility();
}

void ActivityIndicatorView::setColor(const QColor& color) {
    m_color = color;
    update();
}

void ActivityIndicatorView::startAnimating() {
    // A second start must not schedule another timer: m_timer holds only the latest, and two would
    // advance the phase twice per step.
    if (m_animating) return;
    m_animating = true;
    // A step every twelfth of a second, so twelve steps make one turn.
    m_timer = Timer::scheduledTimer(1.0 / kSpokes, true, this, [this] {
        m_phase = (m_phase + 1) % kSpokes;
        update();
    });
    updateVisibility();
}

void ActivityIndicatorView::stopAnimating() {
    if (!m_animating) return;
    m_animating = false;
    delete m_timer;
    updateVisibility();
    // Needed when the wheel stays visible after stopping: it has to be redrawn in its even,
    // half-strength look.
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    updateVisibility();
}

void ActivityIndicatorView::updateVisibility() {
    setHidden(m_hidesWhenStopped && !m_animating);
}

QSize ActivityIndicatorView::sizeHint() const {
    return m_style == Style::WhiteLarge ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMin(width(), height()) / 2.0;
    const qreal side = (m_style == Style::WhiteLarge ? 37 : 20) / 2.0;
    // The wheel shrinks with a small frame but never outgrows its style: in a 40 by 40 frame a
    // small wheel still has a radius of 10.
    const qreal outer = qMin(radius, side);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    QPen pen(m_color, outer / 4.5, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the phase is the brightest; the ones behind it fade.
        const int behind = (m_phase - i + kSpokes) % kSpokes;
        QColor color = m_color;
        // With the phase at 2, spoke 11 is (2 - 11 + 12) % 12 = 3 behind and gets 0.79 of the
        // colour's alpha; the faintest, 11 behind, still keeps 0.23.
        color.setAlphaF(m_color.alphaF() * (m_animating ? 1.0 - behind * 0.07 : 0.5));
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -outer * 0.5), QPointF(0, -outer * 0.9));
        painter.rotate(360.0 / kSpokes);
    }
}
