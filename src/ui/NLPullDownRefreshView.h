#pragma once

#include "platform/foundation/InterfacePointer.h"

#include <QPointer>
#include <QWidget>

class ActivityIndicatorView;
class QLabel;
class ScrollView;

// Asked to act when the person has pulled the owner's content down far enough and let go.
class NLPullDownRefreshViewDelegate {
public:
    virtual ~NLPullDownRefreshViewDelegate() = default;
    virtual void pullDownRefreshDidFinish() {}
};

// "拉动返回" with an arrow, above the top edge of a scroll view's content (its owner). Once the
// content is pulled 40 points down the arrow turns upside down; let go there, the view shows its
// spinner (busy) and asks the delegate to act. The owner's page forwards the three scroll events
// below and ends the busy state with stopLoading(); after that the view sits at (0, −40), right
// above the content.
//
// Its frame is in the owner's content coordinates (contentFrame). Because a scroll view's content
// clips what lies outside it, the view itself is a child of the owner that follows the content as
// it moves, at its content frame minus the content offset.
class NLPullDownRefreshView final : public QWidget {
    Q_OBJECT
public:
    // How far (points) the content is pulled down before a release counts.
    static constexpr qreal kPullDistance = 40;

    explicit NLPullDownRefreshView(const QRect& frame, QWidget* parent = nullptr);

    // Keeps the owner and the delegate (not owned) and puts the view into the owner's content.
    void setupWithOwner(ScrollView* owner, NLPullDownRefreshViewDelegate* delegate);
    QRect contentFrame() const { return m_contentFrame; }

    void scrollViewWillBeginDragging(ScrollView* scrollView);
    void scrollViewDidScroll(ScrollView* scrollView);
    void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate);

    void startLoading();
    void stopLoading();

    ScrollView* owner() const { return m_owner; }
    bool isDragging() const { return m_isDragging; }
    bool isLoading() const { return m_isLoading; }
    QLabel* refreshLabel() const { return m_refreshLabel; }
    QLabel* refreshArrow() const { return m_refreshArrow; }
    ActivityIndicatorView* refreshSpinner() const { return m_refreshSpinner; }

private:
    void stopLoadingComplete();
    void followContent();

    QRect m_contentFrame;
    QPointer<ScrollView> m_owner;
    InterfacePointer<NLPullDownRefreshViewDelegate> m_delegate;
    QLabel* m_refreshLabel;
    QLabel* m_refreshArrow;
    ActivityIndicatorView* m_refreshSpinner;
    bool m_isDragging = false;
    bool m_isLoading = false;
};
