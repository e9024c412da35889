#pragma once

#include "platform/ui/controls/TouchEvent.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/ViewController.h"

#include <QObject>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <functional>

class QAbstractAnimation;
template <class T> class Singleton;
class QLabel;

// The add-to-cart flight: a page that has just put a product into the cart makes one animator
// bound to itself and its list (a table or collection view) and starts it with the tapped button
// and the tap's touch. The animator finds the row under the touch, takes a picture of the row's
// product image and flies it above the page, shrinking to `slate` of its size, along a curve to
// the cart at (290, 544) ((290, 456) on screens below 568 points) in 0.8 s; then it calls the
// page's block and goes away (it deletes itself). With no row under the touch, or a row of
// another kind, nothing flies and the block still runs after 0.8 s.
//
// The picture flies over the view of the page's navigation controller (the page's window without
// one), as the object named "springSnapshot".
class LSSpringAnimation final : public QObject {
    Q_OBJECT
public:
    // The block's shape is the animation engine's completion: the animator passes no animation,
    // finished true and no view.
    using Block = std::function<void(QAbstractAnimation* animation, bool finished, QWidget* view)>;

    static constexpr double kDuration = 0.8;
    static constexpr double kEndX = 290;
    static inline const QString kScaleKey = QStringLiteral("scale");

    // One animator for the process, made on first use with no page or list; it outlives its
    // flights. The pages make their own.
    static LSSpringAnimation* shareAnimation();
    // An animator for the page `vc` and its list `scroller`. The animator owns itself: it is
    // deleted once its flight's block ran.
    LSSpringAnimation(ViewController* vc, ScrollView* scroller);

    void startAnimationandButton(QWidget* button, const TouchEvent& event, Block block);

    // The product image view of a row of the six kinds, or nullptr; the marked kinds set slate 0.1.
    QWidget* getCellImageForCell(QWidget* cell);
    // The view's layer drawn into an opaque bitmap of `size` at the screen's scale.
    static QPixmap screenImageForViewController(QWidget* view, const QSize& size);

    // Where a flight from `start` ends, and the control point of its curve.
    static QPointF endPoint();
    static QPointF controlPoint(const QPointF& start, const QPointF& end);

    ViewController* vc() const { return m_vc; }
    ScrollView* scroller() const { return m_scroller; }
    IndexPath indexPath() const { return m_indexPath; }
    double slate() const { return m_slate; }
    // The flight's start rectangle (in the container's coordinates) and path, once started.
    QRect startRect() const { return m_startRect; }
    QPainterPath path() const { return m_path; }

private:
    friend class Singleton<LSSpringAnimation>;
    LSSpringAnimation() = default;
    QWidget* rowUnderTouch(const TouchEvent& event);
    QWidget* container() const;

    QPointer<ViewController> m_vc;
    QPointer<ScrollView> m_scroller;
    IndexPath m_indexPath;
    double m_slate = 0.2;
    bool m_shared = false;
    QRect m_startRect;
    QPainterPath m_path;
    QPointer<QLabel> m_snapshot;
};
