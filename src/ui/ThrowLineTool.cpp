/*
 * Runs each flight on a tool of its own and frees a tool once a newer one has replaced it.
 * m_flying decides who does that: sharedTool() deletes an idle predecessor, while a flying one
 * deletes itself in animationDidStop().
 */
#include "ThrowLineTool.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/animation/KeyframeAnimation.h"

#include <QPainterPath>

namespace {
constexpr double kFlightSeconds = 0.5;
constexpr QPointF kEndShift(25, 25);
constexpr QPointF kSecondControlShift(-180, -200);

// A QPointer, so it reads null once the latest tool has been deleted.
QPointer<ThrowLineTool>& latest() {
    static QPointer<ThrowLineTool> tool;
    return tool;
}
} // namespace

ThrowLineTool* ThrowLineTool::sharedTool() {
    // Tests start without a tool of an earlier test.
    static bool resettable = false;
    if (!resettable) {
        resettable = true;
        SingletonRegistry::add([] {
            resettable = false;
            delete latest().data();
        });
    }
    ThrowLineTool* earlier = latest();
    latest() = new ThrowLineTool;
    if (earlier && !earlier->m_flying) earlier->deleteLater();
    return latest();
}

void ThrowLineTool::throwObject(QWidget* view, QPointF from, QPointF to) {
    m_showingView = view;
    // Set before the animation starts, so that a sharedTool() call during the flight leaves this
    // tool alive.
    m_flying = true;
    QPainterPath path(from);
    path.cubicTo(from, from + kSecondControlShift, to + kEndShift);
    KeyframeAnimation::animateAlongPath(view, path, kFlightSeconds, KeyframeAnimation::RotationMode::Auto,
                                        [self = QPointer<ThrowLineTool>(this)](bool finished) {
                                            if (self) self->animationDidStop(finished);
                                        });
}

void ThrowLineTool::animationDidStop(bool finished) {
    m_flying = false;
    Log::write(QStringLiteral("%1------").arg(finished ? 1 : 0));
    // The delegate may call sharedTool() here, which already schedules this idle tool for
    // deletion; the deleteLater() below then changes nothing.
    if (finished && m_delegate) m_delegate->animationDidFinishWithView(m_showingView);
    if (latest() != this) deleteLater();
}
