#pragma once

#include <QApplication>

// The Qt application object of the process; UIApplicationMain and the test programs make it.
// It carries one rule that every page gets without code of its own: a control that sends a
// request sends it once. Around the delivery of each input event it tells ActivationGuard which
// control a person is activating (a button's tap, key or shortcut, a line edit's return key), and
// an HTTP request (HttpClient) started meanwhile holds that control until the request has ended,
// however it ends (answer, failure, cancellation, time-out, its client gone): further taps on it
// do nothing until then, and a quick burst of taps on its spot does nothing either, even where
// the busy indicator came up over it. It also posts the text fields' notifications
// (TextFieldNotifications).
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
