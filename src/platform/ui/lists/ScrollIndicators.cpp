/*
 * Places two thin overlay bars along the edges of a host widget and shows them briefly on request.
 * place() records the view and content sizes, and flash() decides from those recorded sizes which
 * axes overflow, so a host calls place() first with fresh numbers. place() can hide a bar but does
 * not show one; showing is left to flash(), which also restarts the single-shot timer that later
 * hides both.
 */
#include "platform/ui/lists/ScrollIndicators.h"

#include "platform/foundation/Timer.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {
constexpr double kIndicatorLingerSeconds = 0.5;
constexpr qreal kIndicatorThickness = 3;
constexpr qreal kIndicatorEdgeGap = 3; // between a bar and the ends of its track
constexpr qreal kIndicatorShortest = 36;
constexpr qreal kIndicatorSmallestView = 12; // a view smaller than this shows no bar

// A bar paints itself: a style sheet of the page around it (a white background for every view
// below it) never takes its colour.
class IndicatorBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 90));
    }
};

QWidget* makeIndicatorBar(QWidget* parent, const QString& name) {
    auto* indicator = new IndicatorBar(parent);
    indicator->setObjectName(name);
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    indicator->hide();
    return indicator;
}

// A bar's start and length along a track of `extent` for a content of `total`, `share` of the way.
std::pair<int, int> indicatorAlong(qreal extent, qreal total, qreal share) {
    const qreal track = extent - 2 * kIndicatorEdgeGap;
    // The bar shrinks as the content grows, down to the shortest length. With extent 400, total
    // 1000 and share 0.5 the track is 394, the length 157.6 and the start 3 + 0.5 * 236.4, giving
    // {121, 158}. In a view of 12 the track is 6, so the final qMin cuts the 36 down to 6.
    const qreal length = qMax(kIndicatorShortest, track * extent / total);
    const qreal start = kIndicatorEdgeGap + qBound<qreal>(0, share, 1) * qMax<qreal>(0, track - length);
    return {qRound(start), qRound(qMin(length, track))};
}
} // namespace

ScrollIndicators::ScrollIndicators(QWidget* host, const QString& namePrefix)
    : QObject(host) {
    m_vertical = makeIndicatorBar(host, namePrefix + QStringLiteral("VerticalIndicator"));
    m_horizontal = makeIndicatorBar(host, namePrefix + QStringLiteral("HorizontalIndicator"));
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The timer is not restarted here: bars kept for a moving content stay until flash() or
        // lingerThenGo() starts it again, so the host must call one of them when the motion ends.
        if (m_moving && m_moving()) return;
        hide();
    });
}

bool ScrollIndicators::verticalApplies() const {
    // The half point keeps rounding differences from counting as overflow. It also means the total
    // is above zero whenever indicatorAlong() divides by it.
    return m_showsVertical && m_total.height() > m_view.height() + 0.5 &&
           m_view.height() >= kIndicatorSmallestView;
}

bool ScrollIndicators::horizontalApplies() const {
    return m_showsHorizontal && m_total.width() > m_view.width() + 0.5 &&
           m_view.width() >= kIndicatorSmallestView;
}

void ScrollIndicators::place(const QSizeF& view, const QSizeF& total, const QPointF& share) {
    m_view = view;
    m_total = total;
    if (!m_vertical || !m_horizontal) return;
    const int width = qRound(view.width());
    const int height = qRound(view.height());
    if (!verticalApplies()) {
        m_vertical->hide();
    } else {
        const auto [y, length] = indicatorAlong(view.height(), total.height(), share.y());
        // Leaves two points free at the right edge: in a view 320 wide the bar covers 315 to 318.
        m_vertical->setGeometry(width - int(kIndicatorThickness + 2), y, int(kIndicatorThickness), length);
    }
    if (!horizontalApplies()) {
        m_horizontal->hide();
    } else {
        const auto [x, length] = indicatorAlong(view.width(), total.width(), share.x());
        m_horizontal->setGeometry(x, height - int(kIndicatorThickness + 2), length, int(kIndicatorThickness));
    }
}

void ScrollIndicators::flash() {
    if (!m_vertical || !m_horizontal) return;
    if (verticalApplies()) {
        m_vertical->show();
        m_vertical->raise();
    }
    if (horizontalApplies()) {
        m_horizontal->show();
        m_horizontal->raise();
    }
    lingerThenGo();
}

void ScrollIndicators::lingerThenGo() {
    m_timer->start(Timer::milliseconds(kIndicatorLingerSeconds));
}

void ScrollIndicators::hide() {
    if (m_vertical) m_vertical->hide();
    if (m_horizontal) m_horizontal->hide();
}

bool ScrollIndicators::isIndicator(const QObject* object) const {
    return object && (object == m_vertical || object == m_horizontal);
}
