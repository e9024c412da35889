#pragma once

#include <QString>

// A page's submission that must reach the server once: one runs at a time, from the tap to its
// final reply (across a hours check and its alert), and none starts once the server accepted one,
// so that a way back to the page never sends it twice.
class SingleSubmission {
public:
    // Whether a tap may start a submission: none runs and none was accepted.
    bool mayStart() const { return !m_running && !m_accepted; }
    bool running() const { return m_running; }
    void start() { m_running = true; }
    // The submission ended without being accepted: the next tap submits again. With a text, the
    // busy indicator closes with it as an error; without, a busy indicator still showing closes.
    void end(const QString& error = QString());
    // The same, leaving the indicator as it is (a status message says why).
    void stop() { m_running = false; }
    // The server accepted it: the submission is over and no other starts.
    void accepted() {
        m_accepted = true;
        m_running = false;
    }

private:
    bool m_running = false;
    bool m_accepted = false;
};
