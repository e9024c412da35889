#pragma once

#include <QMetaType>
#include <QPoint>

class NavigationController;

// The roads back from the top page of a stack to the page under it, taken as a person takes them:
// every finger event goes in where the window system puts a real finger's (the widget under the
// finger gets the press, the widget that took it the moves and the release, the application and
// every event filter see each one), so the stack's own drag gesture and the widgets under it meet
// as they do on screen.
namespace TestSupport {

enum class Road { BackButton, Drag };

// How a finger starts a drag: quickly, its first move reported 12 points on, or slowly, in moves
// of 4 points, as a screen reports a finger that takes its time (whatever under the finger follows
// a drag of its own sees it start first).
enum class Pace { Quick, Slow };

// The drag back: a finger lands on the stack's top page at `at` (the page's coordinates), moves 12
// points right at `pace` (a drag begins there), then `distance` points further in two steps, and
// lifts there unless asked not to. Answers where the finger is, in the window's coordinates. The
// stack's drag must be on, as a storyboard's stacks have it (MLNavigationController's
// awakeFromNib()).
QPoint dragBack(NavigationController* nav, int distance = 150, QPoint at = QPoint(100, 300),
                bool release = true, Pace pace = Pace::Quick);

// The finger of an unreleased dragBack() lifts at `at` (the window's coordinates).
void liftFinger(NavigationController* nav, QPoint at);

// Back from the top page by `road`, once nothing moves and no busy indicator covers the window: a
// tap on the page's back button (the first button among its left items, else the bar's own) or
// the drag back. True once the page that was under it is on top, has appeared and nothing moves
// any more.
bool comeBack(NavigationController* nav, Road road);

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::Road)
Q_DECLARE_METATYPE(TestSupport::Pace)
