#pragma once

#include "platform/ui/lists/RefreshComponent.h"

class QLabel;

// Pull-to-refresh: a strip above the content of its scroll view. Dragging the content down by at
// least kThreshold points shows "松开立即刷新"; releasing there begins refreshing ("正在刷新..."):
// the strip stays in view (the top inset grows by its height) and the callback runs once.
// endRefreshing() hides it again ("下拉刷新"). Attach with ScrollView::setRefreshHeader.
class RefreshHeader final : public RefreshComponent {
    Q_OBJECT
public:
    static constexpr int kHeight = 54;
    static constexpr int kThreshold = kHeight;

    explicit RefreshHeader(Callback callback = {}, QWidget* parent = nullptr);
    ~RefreshHeader() override;

    // Refreshes as if pulled: shows the strip (animated) and runs the callback. Nothing while
    // refreshing.
    void beginRefreshing() override;
    // Back to idle; the content slides back up. Nothing unless refreshing.
    void endRefreshing() override;

protected:
    QString textForState(State state) const override;
    void attached() override;
    void layoutParts() override;

private:
    void scrolled();
    void released();
    void giveBackInset();

    QLabel* m_arrow;
    qreal m_insetAdded = 0;
};
