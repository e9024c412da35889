#pragma once

#include <QPointer>
#include <QWidget>

class ActivityIndicatorView;
class QLabel;
class ScrollView;

// The title strip above the "guess you like" grid: a 12-point "shopDetail_gxq" picture and the bold
// grey text "您可能感兴趣的产品", centred together in the strip's 40 points, and a grey activity
// indicator that stays hidden (it never runs on the mall pages). `owner` and `delegate` are kept
// for pages that pull for more; the base page leaves them empty.
//
// Object names for tests: "refreshLabel", "refreshArrow", "refreshSpinner".
class NLPullUpRefreshView final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("您可能感兴趣的产品");
    static inline const QString kArrowImage = QStringLiteral("shopDetail_gxq");
    static constexpr int kHeight = 40;

    explicit NLPullUpRefreshView(const QRect& frame, QWidget* parent = nullptr);

    QLabel* refreshLabel() const { return m_refreshLabel; }
    QLabel* refreshArrow() const { return m_refreshArrow; }
    ActivityIndicatorView* refreshSpinner() const { return m_refreshSpinner; }
    bool hasMore() const { return m_hasMore; }
    void setHasMore(bool hasMore) { m_hasMore = hasMore; }
    ScrollView* owner() const { return m_owner; }
    void setOwner(ScrollView* owner) { m_owner = owner; }
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    QLabel* m_refreshLabel;
    QLabel* m_refreshArrow;
    ActivityIndicatorView* m_refreshSpinner;
    bool m_hasMore = true;
    QPointer<ScrollView> m_owner;
    QPointer<QObject> m_delegate;
};
