#pragma once

#include <functional>

class ViewController;

// The page a person sees, and the rule that what a page started acts on the screen only while
// that page is still the one in front. A reply or a delayed act (a timer after an answer) that
// pushes or presents a page, shows an alert or takes the busy indicator down does so only while
// the page that asked is in front; otherwise the page keeps what it needs for its next appearance,
// or drops it. Filling its own rows is no act on the screen while the page is covered: a page
// fills them for when it shows again, as long as what it asked for is still what it shows.
namespace PageInFront {

// The page in front of the key window, as its containers have it now: the top of its presented
// pages (an alert aside), of their tab bars and of their navigation stacks. A page on its way in
// is there already while it loads. Null without a key window.
ViewController* page();

// Whether `page` is the page in front or shown inside it (a child of it, at any depth). False for
// a page that has gone (null).
bool shows(const ViewController* page);

// Whether `page` is among the key window's pages (on a navigation stack, in a tab, presented, a
// child of one) yet not shown in front: another page covers it. False for a page that has gone,
// or that has left its container.
bool covered(const ViewController* page);

// Runs `act` after `seconds` (on the timer rate) when `page` is still there and in front then;
// otherwise the act is dropped. For a page's own delayed navigation (a pop after an answer).
void after(double seconds, ViewController* page, std::function<void()> act);

} // namespace PageInFront
