#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// The one rule for the acts of a page that shows what a server keeps (an act: a request that
// changes it, say a cancel of an order, a step in a cart, a refund asked for). An act whose
// outcome the page cannot know (the resident cancelled its wait, its answer was lost, the server
// refused or failed it) leaves what the page shows in doubt: the page reads the server again and
// shows what it holds, and takes no second act until that read has ended; it never guesses.
//
// A page has one gate (a child of the page, made with the page's read) and asks it before each act
// it sends: begin() says whether the act may go, and the act's end tells the gate how it went
// (accepted(), or unsettled()). Acts may run side by side while the state is known; once one is
// unsettled, no new one goes: the re-read waits for the running ones to end, runs, and opens the
// gate again when it got the state. A re-read that did not get it (failed, or its wait cancelled)
// leaves the gate shut, and the next act's tap reads again in place of acting. A tap that waits for
// a re-read shows the busy indicator until it ends; a failed read then shows the gate's failure
// text.
class ActGate : public QObject {
    Q_OBJECT
public:
    // Told whether the re-read got the server's state (and showed it).
    using Settled = std::function<void(bool read)>;
    // Reads the server's state again, shows it, then calls `settled` once.
    using Reread = std::function<void(Settled settled)>;
    // When an unsettled act's re-read runs: now (once the running acts have ended), or at the
    // next act (after the login was taken over, when a read now would only be refused again).
    enum class ReadAgain { Now, AtNextAct };

    // A gate for the acts of `page`, which becomes its parent. `readFailure`: the text a waiting
    // tap is told when the re-read failed.
    ActGate(QObject* page, Reread reread, const QString& readFailure = {});

    // The gate of `page`, or nullptr when it has none.
    static ActGate* of(const QObject* page);

    // Whether an act may go now. True: it goes, and runs until accepted() or unsettled(). False
    // while the state is being read again, or when it is not known since an act went wrong (then
    // its re-read starts: this tap reads, it does not act).
    bool begin();
    // Whether the state is known now, for a control that acts on it without changing it. When it
    // is not, its re-read starts (or goes on) and the tap waits for it.
    bool stateKnown();
    // The running act was answered and the page applied what the server confirmed.
    void accepted();
    // The running act's outcome is unknown (cancelled, lost, refused, failed). The re-read starts
    // `afterSeconds` later (a failure text's time to be read), once no act runs.
    void unsettled(ReadAgain readAgain = ReadAgain::Now, double afterSeconds = 0);
    // Reads the state again (each time the page shows, whichever way it came back): at once, or
    // once the running acts have ended; during a re-read, once more after it. Acts wait for it.
    void refresh();

    // Whether the state is known and no re-read is due or running.
    bool isOpen() const { return m_state == State::Known; }
    // The acts begun and not yet ended.
    int runningActs() const { return m_running; }

Q_SIGNALS:
    // A re-read ended, with whether it got the state.
    void settled(bool read);

private:
    enum class State { Known, Due, Unknown, Reading };

    void readWhenIdle();
    void read();
    void waitVisibly();

    Reread m_reread;
    QString m_readFailure;
    State m_state = State::Known;
    int m_running = 0;
    bool m_again = false;      // refresh() during a re-read: read once more after it
    quint64 m_reading = 0;     // the running re-read: a late answer of an older one is ignored
    quint64 m_delayed = 0;     // a delayed re-read: a newer unsettled() or refresh() replaces it
    quint64 m_busyShowing = 0; // the busy indicator this gate put up for a waiting tap, or 0
};
