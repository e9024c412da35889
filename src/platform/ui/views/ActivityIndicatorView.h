#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QTimer;

// The phone's small spinning wheel: twelve spokes, the brightest one going round once a second
// (on the platform's timer rate) while it animates. Styles: white (20 points), large white (37
// points) and grey (20 points); the wheel is drawn in the middle of whatever frame it is given.
// With hidesWhenStopped (the default) it is hidden while it does not animate, from the start on.
class ActivityIndicatorView final : public QWidget {
    Q_OBJECT
public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicatorView(Style style, QWidget* parent = nullptr);

    Style activityIndicatorViewStyle() const { return m_style; }
    // The spokes' colour; by default white, or grey for the grey style.
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateVisibility();

    Style m_style;
    QColor m_color;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    int m_phase = 0;
    QPointer<QTimer> m_timer;
};
