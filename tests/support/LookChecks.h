#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// Checks of how a window's views behave under a person's eyes and finger, for any page a test
// shows (the checks over every scene use them).
namespace LookChecks {

// The scroll areas on the window (QAbstractScrollArea: text views, Qt's scroll areas) that do not
// scroll as the app's pages do: without the finger rule (ScrollAreaTouch), showing a desktop scroll
// bar, or, holding more than they show, not moving under a drag. Each by its path and why.
QStringList scrollAreasNotByFinger(QWidget* window);

// Every pull-down (a RefreshHeader) on the window, pulled as a person pulls one: the list scrolled
// to its top, a finger lands on it (where no control takes its drags, and over each carousel or
// banner in it) and pulls it down 210 points over 0.4 s of the app's time (TestSupport::
// fingerPull). Each pull that does not begin refreshing as it lifts, whose control does not end
// within `endSeconds` of the app's time, or that leaves the list off its top: by its path, where
// the finger landed and why.
QStringList pullDownsThatDoNotRefresh(QWidget* window, double endSeconds);

// The amount of money in a text, as the app writes one: after a currency sign ("￥12.90",
// "¥5") or with two decimals ("+8.80", "余额：128.50"). Each amount made a four-digit price
// ("￥1099.90", "+1099.90"): the text a label would show with prices of a thousand yuan.
bool showsAmount(const QString& text);
QString withFourDigitPrices(const QString& text);

// The labels on the window that show an amount and would not show it whole with a four-digit price
// in its place: the text elided at the label's edge (or, wrapping, beyond its height), cut by a view
// it lies in, or running into a label beside it. A label in a layout must leave its line room for
// it; a label as wide as its text (its page sizes it to the text) grows with it from the edge its
// alignment holds. Each by its path, its text and why.
QStringList amountsThatWouldNotFit(QWidget* window);

// The part of `widget` on screen, in window coordinates: clipped by every widget it lies in.
QRect shownRect(const QWidget* widget);

// Where a label's text needs to be drawn in full, in the label's coordinates: as wide as its text
// (its size hint) at the label's alignment, as high as the label.
QRect textExtent(const QLabel* label);

} // namespace LookChecks
