#pragma once

#include "platform/ui/lists/RefreshComponent.h"

// Load-more: a strip right below the content of its scroll view (the bottom inset grows by its
// height so that it can be scrolled into view). When the user scrolls the end of the content into
// view, or pulls up a list shorter than the view, or taps the strip, it begins refreshing
// ("正在加载...") and runs the callback; endRefreshing() makes it ready for the next load.
// endRefreshingWithNoMoreData() shows "没有更多数据了" and stops all further loads until
// resetNoMoreData(). A hidden footer loads nothing and gives its inset back. There is nothing to
// load more of below an empty list: the footer stands aside (hidden) while its scroll view holds
// no items (ScrollView::hasItems: a list during its first load, or without rows, its header strip
// aside), and comes back with the first row.
class RefreshFooter final : public RefreshComponent {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit RefreshFooter(Callback callback = {}, QWidget* parent = nullptr);
    ~RefreshFooter() override;

    // Loads now, unless loading already or out of data.
    void beginRefreshing() override;
    // Ends a load (the no-more-data state stays).
    void endRefreshing() override;
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    void setVisible(bool visible) override;

protected:
    QString textForState(State state) const override;
    void attached() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void scrolled();
    void released();
    void updateInset();
    void updateShown();
    bool contentFillsView() const;

    qreal m_insetAdded = 0;
    bool m_wanted = true; // shown unless its owner hides it
};
