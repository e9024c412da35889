#pragma once

#include "platform/ui/lists/ScrollView.h"

// A list row's sideways strip: content as wide as the row plus its hidden action buttons. A swipe
// pages the row aside to reveal the buttons or back: when the drag (and any glide after it) ends,
// the strip settles on whichever of the two is nearer. A tap on the content (not on a button) is
// reported as contentTapped(). With setSwipeEnabled(false) the strip stays put and
// sideways drags are left alone; vertical drags always go to the list around it, which still
// scrolls.
class RowStrip final : public ScrollView {
    Q_OBJECT
public:
    explicit RowStrip(QWidget* parent = nullptr);

    // The content's width beyond the strip's own: the width of the actions.
    void setActionsWidth(qreal width);
    bool isSwipeEnabled() const { return isScrollEnabled(); }
    void setSwipeEnabled(bool enabled) { setScrollEnabled(enabled); }
    // Whether the actions are in view (the strip paged aside).
    bool isOpen() const { return contentOffset().x() > 0; }
    // Back to the start (the actions hidden).
    void close(bool animated = false);

Q_SIGNALS:
    void contentTapped();

protected:
    void tapped(const QPointF& position) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateContent();
    void settle();

    qreal m_actionsWidth = 0;
};
