#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

class GestureRecognizer;
class QAbstractAnimation;

// A panel that wraps a content view and slides sideways over its parent: closed, its centre is the
// parent view's centre; open, 220 points to the right of it (openPointCenter). Dragged, it follows
// the finger but never goes left of closed; released, it snaps open when it is within 70 points of
// open, else closed (0.75 s, after 0.01 s). A tap closes it. Centres are in the coordinates of the
// parent view's parent, where the panel is expected to sit beside the parent view.
class CustomView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kOpenOffset = 220;

    // The panel takes the content's size and shows it at (0, 0); the caller places the panel.
    CustomView(QWidget* contenView, QWidget* parentView, QWidget* parent = nullptr);

    QWidget* contenView() const { return m_contenView; }
    QWidget* parentView() const { return m_parentView; }
    QPointF openPointCenter() const { return m_openPointCenter; }

private:
    void handlePan(GestureRecognizer* recognizer);
    void handleTap(GestureRecognizer* recognizer);
    QPointF closedCenter() const;
    void snapTo(QPointF centre);

    QPointer<QWidget> m_contenView;
    QPointer<QWidget> m_parentView;
    QPointF m_openPointCenter;
    QPointer<QAbstractAnimation> m_snap;
};
