#pragma once

#include <functional>

class HttpTask;

// Told of every request of every HttpClient as it starts, before the call that started it
// returns; one observer for the process (an empty one removes it). The application object uses
// it to tie a request to the control whose tap sent it.
namespace HttpStartObserver {
using Observer = std::function<void(HttpTask* task)>;
void set(Observer observer);
// HttpClient's side.
void started(HttpTask* task);
} // namespace HttpStartObserver
