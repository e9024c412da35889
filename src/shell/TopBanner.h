#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
class Window;

// The top banner of device alarms: a strip of the screen's width, kHeight points high, with the
// text in white on dark grey, centred, that slides down from just above the screen in kSlideIn
// seconds, stays until kStay seconds after it began to slide, then slides back up in kSlideOut
// seconds and goes.
//
// A window shows one banner at a time. A text that comes while the banner is there takes the
// place of the one shown and stays the whole kStay from then on (a banner on its way up comes
// back down for it), so that a flood of alarms shows the newest one and costs one widget however
// many come.
//
// Object names for tests: "topBanner", its label "topBannerLabel".
class TopBanner final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSlideIn = 0.2;
    static constexpr double kStay = 2.0;
    static constexpr double kSlideOut = 4.0;
    static constexpr int kHeight = 20;

    // Shows `text` in the window's banner, made now when the window has none; nullptr without a
    // window.
    static TopBanner* showText(Window* window, const QString& text);
    // The window's banner while it is there (sliding in, shown or sliding up), or nullptr.
    static TopBanner* of(const Window* window);

    QString text() const;

private:
    explicit TopBanner(Window* window);
    void present(const QString& text);
    void slideUp();

    QLabel* m_label = nullptr;
    QTimer* m_stay = nullptr;
    bool m_down = false; // sliding in or shown, not on its way up
    int m_slidesUp = 0;  // a slide up that a new text turned back does not end the banner
    bool m_gone = false; // slid up: deleted soon, no longer the window's banner
};
