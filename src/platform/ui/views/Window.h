#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ViewController;

// The app's one window, the size of the phone screen (Screen). The root view fills it; pages
// presented modally cover it above the root; overlays (the busy indicator, toasts, launch images)
// stay above both in the order they were added, whatever the pages do.
//
// The root page (and what is presented over it) appears when the window is shown and disappears
// when it is hidden; setting another root while the window is shown makes the old root disappear
// and the new one appear. A root page made without a parent is adopted by the window (see
// ViewController) and deleted soon after another root replaces it.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    static Window* keyWindow(); // the window made (or made key) last, or nullptr
    void makeKeyAndVisible();

    void setRootViewController(ViewController* root);
    ViewController* rootViewController() const;

    // A plain widget as the root (no page): the window owns it and deletes the one it replaces.
    void setRootWidget(QWidget* root);

    // Adds `overlay` above the root and every earlier overlay, as a child of the window. It is
    // not resized: give it its frame. Deleting it removes it.
    void addOverlay(QWidget* overlay);
    QList<QWidget*> overlays() const;
    // Puts every overlay back on top, in order (after something else raised a child); overlays
    // already there are not touched.
    void raiseOverlays();

    // The phone is shaken: the page a person sees (see ViewController::motionEnded) gets the
    // motion's begin and end. The key kShakeKey of the window plays it.
    void shake();
    static constexpr QKeyCombination kShakeKey{Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z};

protected:
    void childEvent(QChildEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void detachRootViewController();

    QPointer<QWidget> m_root;
    QPointer<ViewController> m_rootViewController;
    QList<QPointer<QWidget>> m_overlays;
    bool m_raiseQueued = false; // a raiseOverlays() for added children is on its way
};
