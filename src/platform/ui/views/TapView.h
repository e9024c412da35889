#pragma once

#include <QWidget>
#include <functional>

// A plain view that answers a press with a callback and takes the press for itself: the clear
// cover around a pop-up that closes it, say.
class TapView final : public QWidget {
    Q_OBJECT
public:
    explicit TapView(std::function<void()> tapped, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_tapped;
};
