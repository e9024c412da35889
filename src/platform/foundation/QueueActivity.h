#pragma once

// What the dispatch queues of Timer.h are doing, for code that waits until the app has settled.
namespace GlobalQueue {
// Whether a job of the global queue or of a serial queue runs or waits to run now: what it hands
// to the main queue when it ends is still to come.
bool busy();
} // namespace GlobalQueue
