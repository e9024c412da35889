#pragma once

#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <QWidget>

#include <QLabel>

// The group-buy row's count of days, hours, minutes and seconds: a day box ("3天") and three
// pairs of digit boxes with two-dot separators, white bold digits on dark grey. It does not run by
// itself: its page gives it a new count every second (showWithCount). The day box only ever
// widens; the boxes after it move right with it.
//
// Object names for tests: "dayLabel", "hLabel1", "hLabel2", "mLabel1", "mLabel2", "sLabel1",
// "sLabel2"; the separator dots "dot".
class CountTimerView final : public QWidget {
    Q_OBJECT
public:
    // Decoded from a layout: count 0, built by awakeFromNib().
    explicit CountTimerView(QWidget* parent = nullptr);
    // A view with that frame, built for `count` (days shown at most as 99天).
    static CountTimerView* countTimerViewWithFrame(const QRect& frame, qint64 count,
                                                   QWidget* parent = nullptr);

    void awakeFromNib();
    // Shows a new count (below zero as 0); the days are not limited to 99. Main thread only.
    void showWithCount(qint64 count);

    // {"D", "H", "M", "S"} of a count.
    static QVariantMap getDaysAndHoursWithCount(qint64 count);
    // The rectangle's right edge.
    static qreal maxWidthWithFrame(const QRectF& frame) { return frame.x() + frame.width(); }
    // The day box's width for a day text: its width in the bold system font of 14, rounded up to
    // a whole point, plus 4.
    static int dayWidth(const QString& dayText);

    void buildViews();

    qint64 count() const { return m_count; }
    void setCount(qint64 count) { m_count = count; }

    QLabel* dayLabel() const { return m_dayLabel; }
    QLabel* hLabel1() const { return m_hLabel1; }
    QLabel* hLabel2() const { return m_hLabel2; }
    QLabel* mLabel1() const { return m_mLabel1; }
    QLabel* mLabel2() const { return m_mLabel2; }
    QLabel* sLabel1() const { return m_sLabel1; }
    QLabel* sLabel2() const { return m_sLabel2; }

private:
    qint64 m_count = 0;
    QPointer<QLabel> m_dayLabel;
    QPointer<QLabel> m_hLabel1;
    QPointer<QLabel> m_hLabel2;
    QPointer<QLabel> m_mLabel1;
    QPointer<QLabel> m_mLabel2;
    QPointer<QLabel> m_sLabel1;
    QPointer<QLabel> m_sLabel2;
};
