#pragma once

#include <QtGlobal>
#include <optional>

class QWidget;
class ReuseScrollView;

// What a ReuseScrollView asks of its owner; both are optional.
class ReuseScrollViewDelegate {
public:
    virtual ~ReuseScrollViewDelegate() = default;

    // The number of pages; nothing (the default) leaves the view's count as it is.
    virtual std::optional<qint64> numberOfViewInReuseScrollView(ReuseScrollView* scrollView) {
        (void)scrollView;
        return std::nullopt;
    }
    // The view of page `viewForLocationAtPage`, new or taken back with getReusableView(). The
    // scroll view owns it; nullptr (the default) places nothing.
    virtual QWidget* reuseScrollView(ReuseScrollView* scrollView, qint64 viewForLocationAtPage) {
        (void)scrollView;
        (void)viewForLocationAtPage;
        return nullptr;
    }
};
