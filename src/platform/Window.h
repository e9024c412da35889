#pragma once

#include <QWidget>

// The app's one window, the size of a phone screen (375 x 667 points unless a profile says
// otherwise). The root page's view fills it.
class Window final : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);

    static Window* keyWindow(); // the window made last, or nullptr

    void setRootWidget(QWidget* root);
    QWidget* rootWidget() const { return m_root; }

private:
    QWidget* m_root = nullptr;
};
