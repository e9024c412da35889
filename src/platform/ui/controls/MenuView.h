#pragma once

#include <QWidget>

// The base view of a bottom menu, as a menu host shows it: a `style` (1 when the view is made;
// the host copies its own onto every menu it shows), a layout pass the host runs once the menu is
// on it (the menu builds its content and takes its height there), the host's dismissal hook after
// a tap outside the menu, and the menu's end when the host lets it go for good.
class MenuView : public QWidget {
    Q_OBJECT
public:
    explicit MenuView(QWidget* parent = nullptr);

    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }

    // Lays the menu out (its frame's height is the menu's height afterwards).
    virtual void layoutSubviews() {}
    // The host took the menu away after a tap outside it.
    virtual void dissmissView() {}
    // The host has let the menu go: by default it is deleted soon.
    virtual void leaveHost();

private:
    int m_style = 1;
};
