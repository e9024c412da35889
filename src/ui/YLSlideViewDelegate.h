#pragma once

#include <QtGlobal>
#include <optional>

class YLSlideCell;
class YLSlideView;

// What a slide view asks of the page that owns it. Only the pages must be given.
class YLSlideViewDelegate {
public:
    virtual ~YLSlideViewDelegate() = default;

    // The number of pages; nothing (the default) leaves the slide view's count as it is.
    virtual std::optional<qint64> columnNumber() { return std::nullopt; }
    // The page for page number `cellForRowAtIndex`: one taken back with dequeueReusableCell() or a
    // new one, filled with that page's data. The slide view owns it; nullptr places nothing.
    virtual YLSlideCell* slideView(YLSlideView* slideView, qint64 cellForRowAtIndex) = 0;
    // The page has just been placed for page number `forIndex`.
    virtual void slideViewInitiatedComplete(YLSlideCell* cell, qint64 forIndex) {
        (void)cell;
        (void)forIndex;
    }
    // Page number `forIndex` became the current page; `cell` is its page when placed, else null.
    virtual void slideVisibleView(YLSlideCell* cell, qint64 forIndex) {
        (void)cell;
        (void)forIndex;
    }
};
