#pragma once

class ScrollView;

// What a scroll view tells its delegate as it moves. Every operation is optional (does nothing
// here); the table and collection delegates extend this interface.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) {
        (void)scrollView;
        (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) { (void)scrollView; }
};
