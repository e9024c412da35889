#pragma once

#include "CountDownAnimation.h"

#include <QPointer>
#include <QWidget>

#include <QLabel>

// A self-running countdown in six digit boxes, hours (counted in full), minutes and seconds (nib
// "LSCountDownView"). Started with N seconds it counts to 0 by itself in N seconds; only the
// first two digits of an hour count of 100 or more show. Pages place it through LSTimerLabel.
//
// Object names for tests: "label1" … "label6", "labelDay".
class LSCountDownView final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSCountDownView";

    // Decoded: the nib's labels, as they are until started.
    explicit LSCountDownView(QWidget* parent = nullptr);
    static LSCountDownView* loadFromNib();
    // The nib's view; the number is not used.
    static LSCountDownView* initWithAnmations(int unused);

    void startAnmation(qint64 seconds, CountDownAnimation::Completion completion = {});
    // The animation engine's write step.
    void changeNumber(double value);
    void getRemainingTime(qint64 seconds);

    QLabel* label1() const { return m_labels[0]; }
    QLabel* label2() const { return m_labels[1]; }
    QLabel* label3() const { return m_labels[2]; }
    QLabel* label4() const { return m_labels[3]; }
    QLabel* label5() const { return m_labels[4]; }
    QLabel* label6() const { return m_labels[5]; }
    QLabel* labelDay() const { return m_labelDay; }

private:
    QPointer<QLabel> m_labels[6];
    QPointer<QLabel> m_labelDay;
};
