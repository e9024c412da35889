#pragma once

#include "CountDownAnimation.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QLabel>

// The 8 pm sale's self-running countdown: hour, minute and second labels over background pictures
// (nib "LSWan8TimeLabel"). The hours are counted in full ("100" at 100 hours). Starting it sets
// the digits' colour and the backgrounds: "yellow_timeLabel.png" while the sale is on, else
// "bg_timeLabel.png". Pages place it through LSWan8Time.
//
// Object names for tests: "hourLabel", "minuteLabel", "secondLabel"; the backgrounds "imgBg".
class LSWan8TimeLabel final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSWan8TimeLabel";
    static inline const QString kBegunImage = QStringLiteral("yellow_timeLabel.png");
    static inline const QString kWaitingImage = QStringLiteral("bg_timeLabel.png");

    explicit LSWan8TimeLabel(QWidget* parent = nullptr);
    static LSWan8TimeLabel* loadFromNib();
    static LSWan8TimeLabel* initWithAnmationsContainDay(int unused);

    void startAnmation(qint64 seconds, const QColor& fontColor, bool isBegin,
                       CountDownAnimation::Completion completion = {});
    void changeNumber(double value);
    void getRemainingTime(qint64 seconds);

    QLabel* hourLabel() const { return m_hourLabel; }
    QLabel* minuteLabel() const { return m_minuteLabel; }
    QLabel* secondLabel() const { return m_secondLabel; }
    QList<QLabel*> imgBgView() const { return m_imgBgView; }

private:
    QPointer<QLabel> m_hourLabel;
    QPointer<QLabel> m_minuteLabel;
    QPointer<QLabel> m_secondLabel;
    QList<QLabel*> m_imgBgView; // children of the view
};
