/*
 * Two factories settle whether the label carries a countdown, and the start is handed on to it if
 * there is one.
 */
#include "LSTimerLabel.h"

#include "LSCountDownView.h"

LSTimerLabel::LSTimerLabel(QWidget* parent)
    : QLabel(parent) {}

LSTimerLabel* LSTimerLabel::initWithAnmations(int unused, QWidget* parent) {
    Q_UNUSED(unused);
    return new LSTimerLabel(parent);
}

LSTimerLabel* LSTimerLabel::initWithCoder(QWidget* parent) {
    auto* label = new LSTimerLabel(parent);
    label->m_downLabel = LSCountDownView::initWithAnmations(100);
    if (label->m_downLabel) {
        // At the nib's own frame, without constraints.
        label->m_downLabel->setParent(label);
        label->m_downLabel->move(0, 0);
        // Needed because setParent hides a widget; without it the countdown would stay invisible
        // inside a shown label.
        label->m_downLabel->show();
    }
    return label;
}

void LSTimerLabel::startAnmation(qint64 seconds, CountDownAnimation::Completion completion) {
    if (m_downLabel) m_downLabel->startAnmation(seconds, std::move(completion));
}
