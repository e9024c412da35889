/*
 * Wraps a day countdown for use in a page layout: initWithCoder() creates and pins the inner view,
 * and startAnmation() passes the count on to it.
 */
#include "LSTimeLabelWithDay.h"

#include "LSCountDownWithDay.h"

#include <QGridLayout>

LSTimeLabelWithDay::LSTimeLabelWithDay(QWidget* parent)
    : QWidget(parent) {}

LSTimeLabelWithDay* LSTimeLabelWithDay::initWithAnmations(int unused, QWidget* parent) {
    Q_UNUSED(unused);
    return new LSTimeLabelWithDay(parent);
}

LSTimeLabelWithDay* LSTimeLabelWithDay::initWithCoder(QWidget* parent) {
    auto* view = new LSTimeLabelWithDay(parent);
    view->m_downLabel = LSCountDownWithDay::initWithAnmationsContainDay(1);
    if (view->m_downLabel) {
        // Top, left, right and bottom pinned to the wrapper's, insets 0.
        auto* pins = new QGridLayout(view);
        pins->setContentsMargins(0, 0, 0, 0);
        pins->setSpacing(0);
        // The layout makes the countdown a child of the wrapper, which then deletes it.
        pins->addWidget(view->m_downLabel, 0, 0);
    }
    return view;
}

void LSTimeLabelWithDay::startAnmation(qint64 seconds, CountDownAnimation::Completion completion) {
    // Without an inner countdown nothing starts and the completion is not called.
    if (m_downLabel) m_downLabel->startAnmation(seconds, std::move(completion));
}
