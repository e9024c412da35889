/*
 * Draws a label's underline and takes taps through a transparent child, TapArea, laid over the
 * label. The child follows one left-button press and reports its start and end, on which the label
 * sets or clears its background; a release inside then runs the actions. setShouldUnderline(true)
 * creates the child, so it has to come before addTarget(), and resizeEvent() keeps the child as
 * large as the label.
 */
#include "UnderLineLabel.h"

#include "C_lableHight.h"
#include "platform/ui/views/Layer.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <vector>

namespace {
constexpr qreal kUnbounded = 1e6;

// The clear control behind a tappable label: touch down, the end of a touch (up inside or
// outside, dragged out, cut off) and touch up inside.
class TapArea final : public QWidget {
public:
    explicit TapArea(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("underLineTapArea"));
    }

    // touchDown and touchEnded are called without a check, so both must be set before the area can
    // receive events.
    std::function<void()> touchDown;
    std::function<void()> touchEnded;
    // Run in the order added; an action whose target has been destroyed is skipped.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> upInsideActions;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || m_down) return event->ignore();
        m_down = true;
        m_inside = true;
        touchDown();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // After a drag out m_inside stays false until the next press, so coming back does not
        // highlight again. The release tests its own position, so letting go inside still runs the
        // actions.
        if (!m_down || !m_inside || rect().contains(event->position().toPoint())) return;
        m_inside = false;
        touchEnded(); // dragged out
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_down) return event->ignore();
        m_down = false;
        const bool inside = rect().contains(event->position().toPoint());
        // After a drag out this is the second call for one press, so the handler must bear being
        // repeated.
        touchEnded();
        if (!inside) return;
        // An action may delete the label and this area with it; the guard then ends the loop
        // before the next action.
        QPointer<TapArea> self(this);
        const auto actions = upInsideActions; // an action may add or remove actions
        for (const auto& [target, action] : actions) {
            if (!self) return;
            if (target && action) action();
        }
    }
    void hideEvent(QHideEvent* event) override {
        if (m_down) {
            // Clearing the press here makes a release that arrives after hiding run no actions.
            m_down = false;
            touchEnded(); // cut off
        }
        QWidget::hideEvent(event);
    }

private:
    bool m_down = false;
    bool m_inside = false;
};
} // namespace

UnderLineLabel::UnderLineLabel(QWidget* parent)
    : QLabel(parent) {}

void UnderLineLabel::setShouldUnderline(bool underline) {
    m_shouldUnderline = underline;
    // Made once and then kept: passing false later stops the line but leaves the area in place.
    if (underline && !m_tapArea) {
        auto* area = new TapArea(this);
        area->setGeometry(rect());
        area->touchDown = [this] { setHighlighted(true); };
        area->touchEnded = [this] { setHighlighted(false); };
        area->show();
        m_tapArea = area;
    }
    update();
}

void UnderLineLabel::addTarget(QObject* target, std::function<void()> action) {
    // The cast holds because setShouldUnderline() stores nothing but a TapArea in m_tapArea.
    if (auto* area = static_cast<TapArea*>(m_tapArea.data()))
        area->upInsideActions.emplace_back(QPointer<QObject>(target), std::move(action));
}

void UnderLineLabel::setHighlighted(bool highlighted) {
    Layer::of(this)->setBackgroundColor(highlighted ? m_highlightedColor : QColor(Qt::transparent));
}

void UnderLineLabel::setText(const QString& text, const QPointF& center) {
    setText(text);
    setWordWrap(true);
    const QSizeF size = C_lableHight::sizeWith(font(), text, QSizeF(200, kUnbounded));
    // Rounded up so that no fraction of the text is cut: a text of 80.2 × 15.5 centred on (100,
    // 50) gets 81 × 16 at (60, 42).
    const int width = int(std::ceil(size.width()));
    const int height = int(std::ceil(size.height()));
    setGeometry(qRound(center.x() - width / 2.0), qRound(center.y() - height / 2.0), width, height);
}

QLineF UnderLineLabel::underline() const {
    const qreal textWidth = C_lableHight::textWidthWithFont(font(), text(), QSizeF(width(), kUnbounded));
    return QLineF(0, height(), textWidth, height());
}

void UnderLineLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!m_shouldUnderline) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The flat cap ends the line exactly at the text's width; a square cap would add a point at
    // each end.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(underline());
}

void UnderLineLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (m_tapArea) m_tapArea->setGeometry(rect());
}
