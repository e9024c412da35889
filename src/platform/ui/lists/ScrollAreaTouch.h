#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QAbstractScrollArea;
class QEvent;
class QScrollBar;
class QWidget;
class ScrollIndicators;

// The scroll-area rule, which every scroll area of every page gets without code of its own (as
// every label gets LabelTextFormat's): Qt's scroll areas (QAbstractScrollArea: a text view,
// QPlainTextEdit, QTextEdit and QTextBrowser, or a QScrollArea of views) scroll as the app's
// ScrollView does. A finger drags the content: a press that moves further than a tap may scrolls
// along the way the area scrolls, and a press on a text view never selects text by moving (a tap
// still places the cursor and starts editing); a press on a control inside the area (a button, a
// field) keeps its drags, as in a ScrollView. The desktop's scroll bars are never shown: the app's
// indicators (ScrollIndicators) show while the content moves, however it moves (a drag, the wheel,
// the cursor of a text being typed). The application object hands every event to willDeliver(),
// which gives the rule to an area as it is first polished; a view that reads the end of a drag
// (a picker's wheel) takes the rule earlier with adopt().
//
// Object names: "ScrollAreaTouch" (the rule, a child of its area), "ScrollAreaVerticalIndicator",
// "ScrollAreaHorizontalIndicator" (children of the area's viewport).
class ScrollAreaTouch final : public QObject {
    Q_OBJECT
public:
    static void willDeliver(QObject* receiver, const QEvent* event);
    // The rule of `area`, given to it now if it has none yet.
    static ScrollAreaTouch* adopt(QAbstractScrollArea* area);
    // The rule of `area`; nullptr when it has none.
    static ScrollAreaTouch* of(const QAbstractScrollArea* area);

    bool isDragging() const { return m_dragging; }
    ScrollIndicators* indicators() const { return m_indicators; }

Q_SIGNALS:
    // A drag that moved the content has ended (the finger lifted, or something took the touch).
    void dragEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollAreaTouch(QAbstractScrollArea* area);

    void watch(QObject* object);
    bool press(QWidget* target, const QEvent* event);
    bool move(const QEvent* event);
    bool release(const QEvent* event);
    bool takesDrag(const QPointF& delta);
    void dragTo(const QPointF& delta);
    void endDrag();
    bool pressedOnText() const;
    void placeIndicators();
    void contentMoved();

    QPointer<QAbstractScrollArea> m_area;
    QPointer<QObject> m_areaObject; // the area, looked at without assuming its type

    ScrollIndicators* m_indicators = nullptr;
    bool m_tracking = false;
    bool m_dragging = false;
    QPointer<QWidget> m_pressTarget;
    QPointF m_pressGlobal;
    quint64 m_pressTime = 0;
    QPointF m_startValues; // the scroll bars' values at the press (horizontal, vertical)
};
