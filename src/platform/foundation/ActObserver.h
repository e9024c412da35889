#pragma once

class QObject;

// Told of every act of the platform's services that a person's tap may have asked for, as it
// starts and before the call that started it returns: a request, a connection, a command sent, a
// call placed, a URL opened. One observer for the process (an empty one removes it); the
// application object ties each act to the control whose tap is being delivered, so that one tap
// does one thing whatever it does. Acts off the main thread are nobody's tap and go unheard.
namespace ActObserver {
// `waitingUntil`: the act waits for its answer until that object is destroyed (a request's task,
// a connection's socket); null for an act done at once.
using Observer = void (*)(QObject* waitingUntil);
void set(Observer observer);
// The observer set now (null: none).
Observer current();
// The services' side.
void acted(QObject* waitingUntil = nullptr);
} // namespace ActObserver
