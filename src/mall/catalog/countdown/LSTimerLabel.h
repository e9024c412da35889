#pragma once

#include "CountDownAnimation.h"

#include <QLabel>
#include <QPointer>

#include "LSCountDownView.h"

// The label through which a page's layout places an LSCountDownView. Only a wrapper decoded from a
// layout (initWithCoder) holds the countdown, at the nib's own frame; one made in code
// (initWithAnmations) holds nothing, and starting it does nothing.
class LSTimerLabel final : public QLabel {
    Q_OBJECT
public:
    // Made in code: no countdown inside. The number is not used.
    static LSTimerLabel* initWithAnmations(int unused, QWidget* parent = nullptr);
    // Decoded from a page's layout: with its countdown.
    static LSTimerLabel* initWithCoder(QWidget* parent = nullptr);

    void startAnmation(qint64 seconds, CountDownAnimation::Completion completion = {});

    LSCountDownView* downLabel() const { return m_downLabel; }

private:
    explicit LSTimerLabel(QWidget* parent);

    QPointer<LSCountDownView> m_downLabel;
};
