#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

// The one rule for every control that changes a quantity in a cart on the server (a step, an add,
// a removal): after a change that was refused, failed or lost its answer, the server may hold
// anything, so the page reads its lines and counts again before the next change may go; the page
// never guesses them.
//
// A page has one gate (a child of the page) and asks it before each change it sends: begin() says
// whether the change may go, and the change's end tells the gate how it went (accepted(), or
// unsettled() for a refusal, a failure, a lost answer or a cancel). Changes may run side by side
// while the lines are known; once one is unsettled, no new one goes: the re-read waits for the
// running ones to end, runs, and opens the gate again when it got the lines. A re-read that did not
// get them leaves the gate shut, and the next tap reads again in place of changing (the resident
// sees the counts the server holds before deciding). A tap that waits for a re-read shows the busy
// indicator until it ends.
class CartChangeGate final : public QObject {
    Q_OBJECT
public:
    // Told whether the re-read got the server's lines (and showed them).
    using Settled = std::function<void(bool read)>;
    // Reads the server's lines and counts again, shows them, then calls `settled` once.
    using Reread = std::function<void(Settled settled)>;
    // When an unsettled change's re-read runs: at once, or at the next change (after the login
    // was taken over, when a read now would only be refused again).
    enum class ReadAgain { Now, AtNextChange };

    // A gate for the cart controls of `page`, which becomes its parent.
    CartChangeGate(QObject* page, Reread reread);

    // How a change ended.
    enum class Outcome { Accepted, Unsettled, LoginLost };
    // Tells `gate` how its running change ended (accepted(), unsettled(), or unsettled() to read
    // at the next change after a lost login). Without a gate (its page went meanwhile) a change
    // that was not accepted has the cart count read again, so the badge follows the server.
    static void end(CartChangeGate* gate, Outcome outcome);

    // The gate of `page`, or nullptr when it has none.
    static CartChangeGate* of(const QObject* page);
    // The gate of `page`; one that re-reads the cart count (LSCartCount) when it has none yet: the
    // gate of a page that shows no lines of its own, only the count.
    static CartChangeGate* forCount(QObject* page);

    // Whether a change may go now. True: it goes, and runs until accepted() or unsettled(). False
    // while the lines are being read again, or when they are not known since a change went wrong
    // (then their re-read starts: this tap reads, it changes nothing).
    bool begin();
    // Whether the lines are known now, for a control that acts on them without changing them (a
    // checkout of the basket). When they are not, their re-read starts (or goes on) and the tap
    // waits for it.
    bool linesKnown();
    // The running change was accepted: the page applied what the server confirmed.
    void accepted();
    // The running change was refused, failed, lost its answer or was cancelled.
    void unsettled(ReadAgain readAgain = ReadAgain::Now);
    // Reads the lines again (each time the page shows, whichever way it came back): at once, or
    // once the running changes have ended; during a re-read, once more after it. Changes wait
    // for it.
    void refresh();

    // Whether the lines are known and no re-read is due or running.
    bool isOpen() const { return m_state == State::Known; }
    bool isReading() const { return m_state == State::Reading; }
    int runningChanges() const { return m_running; }

Q_SIGNALS:
    // A re-read ended, with whether it got the lines.
    void settled(bool read);

private:
    enum class State { Known, Due, Unknown, Reading };

    void readWhenIdle();
    void read();
    void waitVisibly();

    Reread m_reread;
    State m_state = State::Known;
    int m_running = 0;
    bool m_again = false;      // refresh() during a re-read: read once more after it
    quint64 m_reading = 0;     // the running re-read: a late answer of an older one is ignored
    quint64 m_busyShowing = 0; // the busy indicator this gate put up for a waiting tap, or 0
};
