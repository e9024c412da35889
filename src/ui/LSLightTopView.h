#pragma once

class QWidget;

// Makes the small red dots that mark something new (a message, a badge): each call gives a new
// 10 × 10 dot, red, rounded by 5 and clipping, at the place given for its kind. The dot has no
// parent: the caller puts it on a view (or deletes it). shareLine and shareMin make no dot.
class LSLightTopView final {
public:
    static LSLightTopView* defaultHelper();

    QWidget* shareView() const;    // at (45, 5)
    QWidget* shareMessage() const; // at (32, 0)
    QWidget* sharebadge() const;   // at (35, -3)
    QWidget* shareLine() const { return nullptr; }
    QWidget* shareMin() const { return nullptr; }
};
