#pragma once

#include "platform/foundation/InterfacePointer.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class GestureRecognizer;

// Told the value of a rating bar after each tap or drag on it, with the bar's view tag (Tag), so
// that one delegate can serve several bars.
class ratingViewDelegate {
public:
    virtual ~ratingViewDelegate() = default;
    virtual void ratingViewTag(qint64 tag, qint64 number) = 0;
};

// Five stars that the person sets by tapping or dragging. The frame's width at creation is cut into
// 7 slots (starWidth); star k (0 to 4) sits in slot k, 0.8 of a slot square, on the bar's middle
// line: an empty star ("kongfen") under a filled one ("pingfen") in topView, which is clipped to
// its width. The value n shows as topView (n + 1) slots wide: 0 fills the first star, 4 all five,
// and 5, the value of a touch right of the fifth star, also all five. At creation no star is
// filled, the value is 0, the bar is white and takes touches (enable).
class RatingBar final : public QWidget {
    Q_OBJECT
public:
    explicit RatingBar(const QRect& frame, QWidget* parent = nullptr);

    qint64 starNumber() const { return m_starNumber; }
    // Shows the value; the delegate is not told.
    void setStarNumber(qint64 starNumber);
    double starWidth() const { return m_starWidth; }
    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    QColor viewColor() const { return m_viewColor; }
    // The background of the bar and of both star layers.
    void setViewColor(const QColor& viewColor);
    ratingViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ratingViewDelegate* delegate) { m_delegate = delegate; }

    QWidget* bottomView() const { return m_bottomView; }
    QWidget* topView() const { return m_topView; }

    void actionDelegate(qint64 tag, qint64 number);

private:
    void tap(GestureRecognizer* recognizer);
    void pan(GestureRecognizer* recognizer);
    // The slot under the finger, truncated towards 0.
    int slotAt(GestureRecognizer* recognizer) const;
    void fillSlots(int slots);

    qint64 m_starNumber = 0;
    double m_starWidth;
    bool m_enable = true;
    QColor m_viewColor;
    InterfacePointer<ratingViewDelegate> m_delegate;
    QWidget* m_bottomView;
    QWidget* m_topView;
};
