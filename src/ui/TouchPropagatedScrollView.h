#pragma once

#include "platform/ui/lists/ScrollView.h"

// A scroll view that takes a touch from any control under the finger once the finger moves, so
// that a drag that starts on a button or a field still scrolls (the button does not fire).
class TouchPropagatedScrollView final : public ScrollView {
    Q_OBJECT
public:
    using ScrollView::ScrollView;

protected:
    bool touchesShouldCancelInContentView(QWidget* view) const override;
};
