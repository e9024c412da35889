/*
 * Shows a running count as text in an inner label: each frame goes from the animation through
 * changeNumber(), which rounds it, to getRemainingTime(), which formats it.
 */
#include "LSCountDownLabel.h"

#include "platform/ui/views/Font.h"

LSCountDownLabel::LSCountDownLabel(QWidget* parent)
    : QLabel(parent) {
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setGeometry(0, 0, 120, 20);
    m_label->setFont(Font::systemFontOfSize(12));
}

void LSCountDownLabel::startAnmation(qint64 seconds, CountDownAnimation::Completion completion) {
    CountDownAnimation::start(
        this, seconds, [this](double value) { changeNumber(value); }, std::move(completion));
}

void LSCountDownLabel::changeNumber(double value) {
    getRemainingTime(CountDownAnimation::shownSeconds(value));
}

void LSCountDownLabel::getRemainingTime(qint64 seconds) {
    // The parts of a count below zero stay as they come out (a started count never writes one).
    using CountDownAnimation::twoDigits;
    // For 90061 the days are 1 and the hours 25 % 24 = 1; without the remainder the hours would
    // count the days again.
    m_label->setText(QStringLiteral("倒计时 %1天:%2:%3:%4")
                         .arg(seconds / 86400)
                         .arg(twoDigits((seconds / 3600) % 24), twoDigits((seconds % 3600) / 60),
                              twoDigits(seconds % 60)));
}
