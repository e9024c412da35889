#pragma once

#include "CountDownAnimation.h"

#include <QPointer>
#include <QWidget>

#include <QLabel>

// A self-running countdown with a day label and six digit boxes, hours within the day, minutes
// and seconds (nib "LSCountDownWithDay"). Pages place it through LSTimeLabelWithDay.
//
// Object names for tests: "labelDay", "label1" … "label6".
class LSCountDownWithDay final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSCountDownWithDay";

    // Decoded: the nib's labels, unstyled.
    explicit LSCountDownWithDay(QWidget* parent = nullptr);
    static LSCountDownWithDay* loadFromNib();
    // The nib's view with its labels styled (corner radius 2, clipped, system font 13); the number
    // is not used.
    static LSCountDownWithDay* initWithAnmationsContainDay(int unused);

    void startAnmation(qint64 seconds, CountDownAnimation::Completion completion = {});
    void changeNumber(double value);
    void getRemainingTime(qint64 seconds);
    // As wide as its boxes: the day box grows with a day text that does not fit it.
    QSize sizeHint() const override;

    QLabel* labelDay() const { return m_labelDay; }
    QLabel* label1() const { return m_labels[0]; }
    QLabel* label2() const { return m_labels[1]; }
    QLabel* label3() const { return m_labels[2]; }
    QLabel* label4() const { return m_labels[3]; }
    QLabel* label5() const { return m_labels[4]; }
    QLabel* label6() const { return m_labels[5]; }

private:
    void fitDayBox();

    QPointer<QLabel> m_labelDay;
    QPointer<QLabel> m_labels[6];
};
