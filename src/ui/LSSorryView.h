#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractAnimation;
class QLabel;
class QPropertyAnimation;

// The empty-state placeholder of lists: a small drawing (a blank page, a magnifier and its
// shadow), a fixed title and a text, centred across the view, which is as wide as the screen.
// initAnmitions() drops the parts in: each springs down onto its place from above.
class LSSorryView : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSSorryView";
    static constexpr char kAnimationKey[] = "test";
    // How long one part's spring takes to settle, in seconds on the platform's timer rate.
    static constexpr double kDropDuration = 0.8;

    // Builds the view as its nib lays it out: 320 × 250 at (0, 0), the title "很抱歉", the
    // drawing's parts in `imageViews`, the nib font rule applied.
    static LSSorryView* loadFromNib(QObject* owner = nullptr);
    // The nib's view on a background of 248, 248, 248, as wide as the screen (the nib's position
    // and height kept), showing `title` in labelContent; both labels in 184, 183, 189.
    static LSSorryView* initWithTitle(const QString& title);

    QLabel* labelTitle() const { return m_labelTitle; }
    QLabel* labelContent() const { return m_labelContent; }
    QList<QLabel*> imageViews() const { return m_imageViews; }

    // On the main queue: image view i drops 50 points onto its place i × 0.1 s later, the last
    // one 25 points, 0.1 s later; the two labels 50 points, 0.1 s later. A part already dropping
    // starts again from the top.
    void initAnmitions();
    // The running drop of a part (under kAnimationKey), or nullptr.
    QAbstractAnimation* animationOf(const QWidget* part) const;
    bool isAnimating() const;

protected:
    explicit LSSorryView(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void drop(QWidget* part, int height, double delay);

    QPointer<QLabel> m_labelTitle;
    QPointer<QLabel> m_labelContent;
    QList<QLabel*> m_imageViews; // children of the view, so they live as long as it does
    QHash<const QWidget*, QRect> m_frames;
    QHash<const QWidget*, QPointer<QAbstractAnimation>> m_animations;
    QHash<const QWidget*, QPointer<QPropertyAnimation>> m_moves;
    QHash<const QWidget*, int> m_dropHeights;
};
