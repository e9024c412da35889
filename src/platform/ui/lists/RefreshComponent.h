#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class ScrollView;

// What the pull-to-refresh header and the load-more footer share: a strip as wide as the scroll
// view that it is attached to (ScrollView::setRefreshHeader / setRefreshFooter), a state with its
// text, and the callback that runs when refreshing begins.
class RefreshComponent : public QWidget {
    Q_OBJECT
public:
    enum class State {
        Idle,       // waiting
        Pulling,    // header: pulled far enough; releasing now refreshes
        Refreshing, // the callback ran; waiting for endRefreshing()
        NoMoreData, // footer: everything is loaded; no further loads until resetNoMoreData()
    };
    Q_ENUM(State)
    using Callback = std::function<void()>;

    ~RefreshComponent() override;

    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    // The text the control shows now.
    QString stateText() const;

    void setRefreshingCallback(Callback callback) { m_callback = std::move(callback); }

    virtual void beginRefreshing() = 0;
    virtual void endRefreshing() = 0;

    ScrollView* scrollView() const { return m_scrollView; }
    // The strip's height in points.
    int controlHeight() const { return m_height; }

Q_SIGNALS:
    void stateChanged(RefreshComponent::State state);

protected:
    RefreshComponent(const QString& name, int height, Callback callback, QWidget* parent);

    void setState(State state);
    // Enters Refreshing and runs the callback.
    void startRefreshing();
    virtual QString textForState(State state) const = 0;
    virtual void attached() {}
    // Places the text (and any other parts) for the current size and text.
    virtual void layoutParts();
    void resizeEvent(QResizeEvent* event) override;

    QLabel* stateLabel() const { return m_label; }

private:
    friend class ScrollView;
    void attach(ScrollView* scrollView);

    State m_state = State::Idle;
    Callback m_callback;
    QPointer<ScrollView> m_scrollView;
    QLabel* m_label;
    int m_height;
};
