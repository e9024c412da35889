#pragma once

#include "mall/catalog/countdown/LSTimeLabelWithDay.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The product page's activity look over its header pictures: the strip along the pictures' foot
// (the sale's badge, the time icon and the countdown to the sale's start or end), the overlay
// across them once the sale is over, and the group buy's turned discount badge at their top
// right. The widgets go into the page's content over the pictures; the page says which of them
// show by the product's activity state.
//
// Object names for tests: "showTimeView", "activityTypeImage", "juEndImg", "willBeginTimeLabel",
// "activityOverView", "activityOverImg", "threeZheImg", "onsaleLab".
class ProductActivityStrip final : public QObject {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 36;
    // The discount badge's turn, in radians (−15°).
    static constexpr double kDiscountTurn = -0.2617993877991494;

    // Makes the views, `width` wide, over the pictures (`pagerHeight` high) in `content`; all hidden.
    ProductActivityStrip(QWidget* content, int width, int pagerHeight, QObject* parent = nullptr);

    // The discount badge's text "%@折": the last character smaller.
    static QString discountText(const QString& discount);

    // The strip and the overlay in their see-through dark.
    void paintBackgrounds();
    // The sale's badge on the strip, from the picture named `picture`; hidden.
    void showBadge(const char* picture);
    void hideBadge();
    void setTimeStripShown(bool shown);
    // Whether the strip shows (the page indicator stands above it then).
    bool timeStripShown() const;
    // The countdown and its time icon.
    void setCountdownShown(bool shown);
    void setTimeIcon(const char* picture);
    // The overlay with the picture named `picture`; hidden.
    void showOver(const char* picture);
    void hideOver();
    // The discount badge with `discount`, turned; turned back (the next layout turns it again).
    void showDiscount(const QString& discount);
    void unturnDiscount();
    // Starts the countdown (replacing a running one); one with time to count that runs to its end
    // says countdownRanOut. One started with nothing to count ends at once and says nothing, so a
    // product whose times the server left out is not loaded again and again.
    void startCountdown(qint64 seconds);

    QWidget* showTimeView() const { return m_showTimeView; }
    QLabel* activityTypeImage() const { return m_activityTypeImage; }
    QLabel* juEndImg() const { return m_juEndImg; }
    LSTimeLabelWithDay* willBeginTimeLabel() const { return m_willBeginTimeLabel; }
    QWidget* activityOverView() const { return m_activityOverView; }
    QLabel* activityOverImg() const { return m_activityOverImg; }
    QLabel* threeZheImg() const { return m_threeZheImg; }
    QLabel* onsaleLab() const { return m_onsaleLab; }

Q_SIGNALS:
    void countdownRanOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCountdown();

    QPointer<QWidget> m_showTimeView;
    QPointer<QLabel> m_activityTypeImage;
    QPointer<QLabel> m_juEndImg;
    QPointer<LSTimeLabelWithDay> m_willBeginTimeLabel;
    QPointer<QWidget> m_activityOverView;
    QPointer<QLabel> m_activityOverImg;
    QPointer<QLabel> m_threeZheImg;
    QPointer<QLabel> m_onsaleLab;
};
