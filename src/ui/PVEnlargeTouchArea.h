#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QPushButton>
#include <optional>

// A button whose touch area reaches past its frame by four margins, for small controls. Its frame
// does not change: clicks that land in the margins on its parent (or on a sibling that does not
// take clicks itself, such as a label) are handed to the button by an event filter on the
// parent, and the button counts a press or release anywhere in the enlarged rectangle as its own.
// A sibling that takes clicks (another button) keeps the clicks that land on it; the margins never
// reach outside the parent. Without margins, or with all four 0, it is a plain button.
//
// Its icon fills the whole button (imageRectForContentRect).
class PVEnlargeTouchArea : public QPushButton {
    Q_OBJECT
public:
    explicit PVEnlargeTouchArea(QWidget* parent = nullptr);
    ~PVEnlargeTouchArea() override;

    void setEnlargeEdgeWithTop(qreal top, qreal right, qreal bottom, qreal left);
    // The margins as set (none until set).
    std::optional<QMarginsF> enlargeEdges() const { return m_edges; }
    // The bounds grown by the margins, in the button's coordinates.
    QRectF enlargedRect() const;
    // Whether a point in the button's coordinates is a touch of the button.
    bool hitTest(const QPointF& point) const;
    QRect imageRectForContentRect(const QRect& contentRect) const;

protected:
    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isEnlarged() const;
    void watchParent();

    std::optional<QMarginsF> m_edges;
    QPointer<QWidget> m_watchedParent;
    bool m_forwarding = false; // a press in the margins went to this button: so do its moves and release
    bool m_sending = false;
};
