#pragma once

#include <QObject>

// The status bar's network-activity indicator of the phone: one flag that requests set while they
// run. It is a flag, not a counter: whoever hides it hides it, even if another request still runs.
// There is no status bar here; the state is kept for the code that sets it and for tests.
class NetworkActivityIndicator final : public QObject {
    Q_OBJECT
public:
    NetworkActivityIndicator();

    static NetworkActivityIndicator* shared();
    static bool isVisible();
    static void setVisible(bool visible);

    // The HTTP client's automatic indicator, which the app switches on at launch. Requests set
    // the indicator themselves here, so the switch is kept for the code that sets it and for tests.
    static bool isEnabled();
    static void setEnabled(bool enabled);

Q_SIGNALS:
    void changed(bool visible);

private:
    bool m_visible = false;
    bool m_enabled = false;
};
