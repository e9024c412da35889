#pragma once

#include <QApplication>

// The Qt application object of the process; UIApplicationMain and the test programs make it.
// It carries one rule that every page gets without code of its own: one tap does one thing.
// Around the delivery of each input event it tells ActivationGuard which control a person is
// activating (a button's or a list cell's tap, a key or shortcut, a line edit's return key), and
// hears every act of the platform's services (ActObserver): an act started meanwhile that waits
// for an answer (an HTTP request, a TCP connection) holds that control until its wait has ended,
// however it ends (answer, failure, cancellation, time-out, its client gone): further taps on it
// do nothing until then. A quick burst of taps that has acted (sent, connected, published,
// dialled, opened a URL, held a control, brought a page, a sheet, an alert or the busy indicator
// up, changed the tapped control's title under the finger) does nothing more, wherever its taps
// land, and a window takes no touch while a page in it moves (ActivationGuard). It also posts the
// text fields' notifications (TextFieldNotifications), and makes every label show its text as it
// is unless it says it holds markup, a label that does not wrap on the lines it has
// (LabelTextFormat), and makes every scroll area scroll under the finger with the app's
// indicators (ScrollAreaTouch).
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
