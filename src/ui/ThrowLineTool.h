#pragma once

#include "platform/foundation/InterfacePointer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

// Told when a flight of ThrowLineTool has finished; the page then animates its cart button.
class ThrowLineToolDelegate {
public:
    virtual ~ThrowLineToolDelegate() = default;
    virtual void animationDidFinishWithView(QWidget* view) = 0;
};

// The flight of a product picture into the cart. A page takes a new tool from sharedTool(), sets
// itself as the delegate and throws the picture at once; each tool reports only its own flight,
// so two products added in quick succession are each reported once, with their own view.
//
// The flight: 0.5 s along a cubic curve from the start point to the end point moved by (25, 25),
// with control points at the start point and at the start point moved by (−180, −200), the view
// turning with the curve. The view stays where the flight ends, turned as at its end, and does not
// fade; the page removes it when it is told.
class ThrowLineTool final : public QObject {
    Q_OBJECT
public:
    // A new tool on every call, kept as the latest one. An earlier tool lives on until its flight
    // has ended.
    static ThrowLineTool* sharedTool();

    ThrowLineToolDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ThrowLineToolDelegate* delegate) { m_delegate = delegate; }
    QWidget* showingView() const { return m_showingView; }

    // Flies `view` from `from` to `to` (points in the coordinates of the view's parent).
    void throwObject(QWidget* view, QPointF from, QPointF to);

private:
    ThrowLineTool() = default;
    // Logs "1------" or "0------"; only a finished flight reaches the delegate.
    void animationDidStop(bool finished);

    QPointer<QWidget> m_showingView;
    InterfacePointer<ThrowLineToolDelegate> m_delegate;
    bool m_flying = false;
};
