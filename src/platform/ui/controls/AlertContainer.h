#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;
class ViewController;

// A modal container for a custom content view: shown over a page's view as a pop-up (a dimmed
// cover that takes every touch meant for the page, the container fading in on the timer rate),
// with the content view centred and, when button titles are set, a row of buttons below it that
// call the button handler with their index. A tap on the cover does nothing; close() takes the
// container away. The phone tilts the container with the device when motion effects are on; there
// is no motion sensor here, so the flag is only kept.
//
// The container and its content view belong to the page it is shown over and go with it; close()
// deletes both once they have faded out. Object names: "AlertContainer" (the box holding the
// content and buttons), "AlertContainerButton" (every button).
class AlertContainer final : public QObject {
    Q_OBJECT
public:
    using ButtonHandler = std::function<void(AlertContainer* container, int buttonIndex)>;
    static constexpr int kButtonHeight = 44;

    explicit AlertContainer(ViewController* over, QObject* parent = nullptr);
    ~AlertContainer() override;

    // The content view, taken over by the container (before show()).
    void setContainerView(QWidget* content);
    QWidget* containerView() const { return m_content; }
    void setButtonTitles(const QStringList& titles) { m_buttonTitles = titles; }
    void setOnButtonTouchUpInside(ButtonHandler handler) { m_handler = std::move(handler); }
    void setUseMotionEffects(bool use) { m_useMotionEffects = use; }

    void show();
    void close();
    // Shown and not on its way out.
    bool isShown() const;

private:
    QPointer<ViewController> m_over;
    QPointer<ViewController> m_page; // the pop-up page holding the box
    QPointer<QWidget> m_content;
    QStringList m_buttonTitles;
    ButtonHandler m_handler;
    bool m_useMotionEffects = false;
};
