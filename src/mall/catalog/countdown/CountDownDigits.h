#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

// What the digit-box countdowns share: their nib-made boxes and how two-digit texts go into a
// tens box and a units box.
namespace CountDownDigits {

// The digit boxes' height, in points.
inline constexpr int kBoxHeight = 20;

// A digit box of a countdown nib: white bold digits on dark grey, centred.
QLabel* makeBox(QWidget* parent, const char* name, const QRect& frame);
// A ":" between two pairs of boxes.
QLabel* makeColon(QWidget* parent, const QRect& frame);

// hh:mm:ss in six boxes of 14 × 20 points, two points apart, with colons, from `x` on; named
// "label1" … "label6". Gives the right edge of the last box.
int makeSixBoxes(QWidget* parent, int x, QPointer<QLabel> (&boxes)[6]);

// `text`'s first character into `tens`, its second into `units`.
void split(const QString& text, QLabel* tens, QLabel* units);

// H, M and S into the six boxes (at least two digits each); a count of zero or below shows "0" in
// all six.
void show(QPointer<QLabel> const (&boxes)[6], qint64 seconds, qint64 hours);

// Every label among the view's direct children: corner radius, clipped to its bounds.
void roundLabels(QWidget* view, qreal radius);

} // namespace CountDownDigits
