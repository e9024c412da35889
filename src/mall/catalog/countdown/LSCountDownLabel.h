#pragma once

#include "CountDownAnimation.h"

#include <QLabel>
#include <QPointer>

// A self-running countdown as one line of text, "倒计时 1天:01:01:01", in an inner label of
// 120 × 20 points (system font 12) that the view makes when it is decoded from a page's layout.
//
// Object names for tests: "label".
class LSCountDownLabel final : public QLabel {
    Q_OBJECT
public:
    // Decoded from a layout: makes the inner label.
    explicit LSCountDownLabel(QWidget* parent = nullptr);

    void startAnmation(qint64 seconds, CountDownAnimation::Completion completion = {});
    void changeNumber(double value);
    void getRemainingTime(qint64 seconds);

    QLabel* label() const { return m_label; }

private:
    QPointer<QLabel> m_label;
};
