#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <functional>

class QTimer;
class QWidget;

// The phone's scroll indicators: a thin dark bar along the right edge (and one along the bottom)
// of a view that shows part of a longer content, as long as the part shown is short, at the place
// the part shown has in the whole. They show while the content moves and go half a second (of the
// platform's timer rate) after it has stopped. Every scrolling view of the app has them: the
// scroll view (ScrollView) and Qt's scroll areas (ScrollAreaTouch).
//
// Object names: "<prefix>VerticalIndicator", "<prefix>HorizontalIndicator".
class ScrollIndicators final : public QObject {
    Q_OBJECT
public:
    // The bars are children of `host`, placed in its coordinates.
    ScrollIndicators(QWidget* host, const QString& namePrefix);

    // Whether the content still moves: the bars stay while it does.
    void setMoving(std::function<bool()> moving) { m_moving = std::move(moving); }
    void setShowsVertical(bool shows) { m_showsVertical = shows; }
    void setShowsHorizontal(bool shows) { m_showsHorizontal = shows; }

    // Places the bars for a view of `view` size showing a content of `total` size (the insets
    // included), scrolled `share` of the way along each axis (0 at the start, 1 at the end).
    void place(const QSizeF& view, const QSizeF& total, const QPointF& share);
    // Shows the bars that apply now, raised over the content; they go half a second later.
    void flash();
    // The bars go half a second from now (the content has stopped).
    void lingerThenGo();
    // Hides both at once.
    void hide();
    bool isIndicator(const QObject* object) const;

    QWidget* vertical() const { return m_vertical; }
    QWidget* horizontal() const { return m_horizontal; }

private:
    bool verticalApplies() const;
    bool horizontalApplies() const;

    QPointer<QWidget> m_vertical;
    QPointer<QWidget> m_horizontal;
    QTimer* m_timer = nullptr;
    std::function<bool()> m_moving;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    QSizeF m_view;
    QSizeF m_total;
};
