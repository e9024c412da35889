#pragma once

#include <QFont>

class QWidget;

// The font of every label and button title that a storyboard or nib lays out: the regular system
// font at the laid-out size, scaled by screen width / 375 on screens wider than 375 points (the
// face and weight the layout gave are dropped). A label whose tag is 555, or a button whose
// title's tag is 555, keeps its font. Widgets made in code are not touched: the nib loaders call
// apply() on what they built.
class NibFontRule final {
public:
    static constexpr int kKeepFontTag = 555;
    static constexpr qreal kDesignWidth = 375;

    // A size given for a 375-point screen, on the current screen.
    static qreal scaled(qreal size);
    // The font a laid-out size turns into.
    static QFont fontForSize(qreal size);

    // Applies the rule to `root` and to every QLabel and QPushButton under it. Each widget goes
    // through it once, however often apply() meets it, as each decoded object is decoded once.
    static void apply(QWidget* root);
};
