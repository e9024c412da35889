/*
 * A thin shell: one factory leaves the view empty, the other puts a countdown in it, and the start
 * is forwarded if there is one.
 */
#include "LSWan8Time.h"

#include "LSWan8TimeLabel.h"

LSWan8Time::LSWan8Time(QWidget* parent)
    : QWidget(parent) {}

LSWan8Time* LSWan8Time::initWithAnmationsContainDay(int unused, QWidget* parent) {
    Q_UNUSED(unused);
    return new LSWan8Time(parent);
}

LSWan8Time* LSWan8Time::initWithCoder(QWidget* parent) {
    auto* view = new LSWan8Time(parent);
    view->m_timeLabel = LSWan8TimeLabel::initWithAnmationsContainDay(1);
    if (view->m_timeLabel) {
        // At the nib's own frame, without constraints.
        view->m_timeLabel->setParent(view);
        view->m_timeLabel->move(0, 0);
        // setParent above has hidden the countdown, so it must be shown again or it stays unseen
        // when the wrapper appears.
        view->m_timeLabel->show();
    }
    return view;
}

void LSWan8Time::startAnimation(qint64 seconds, const QColor& fontColor, bool isBegin,
                                CountDownAnimation::Completion completion) {
    if (m_timeLabel) m_timeLabel->startAnmation(seconds, fontColor, isBegin, std::move(completion));
}
