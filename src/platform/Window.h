#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The app's one window, the size of the phone screen (Screen). The root view fills it; overlays
// (alerts, the busy indicator, toasts, launch images) stay above the root in the order they were
// added, whatever the root does.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    static Window* keyWindow(); // the window made (or made key) last, or nullptr
    void makeKeyAndVisible();

    void setRootWidget(QWidget* root);
    QWidget* rootWidget() const { return m_root; }

    // Adds `overlay` above the root and every earlier overlay, as a child of the window. It is
    // not resized: give it its frame. Deleting it removes it.
    void addOverlay(QWidget* overlay);
    QList<QWidget*> overlays() const;
    // Puts every overlay back on top (after something else raised a child).
    void raiseOverlays();

protected:
    void childEvent(QChildEvent* event) override;

private:
    QPointer<QWidget> m_root;
    QList<QPointer<QWidget>> m_overlays;
};
