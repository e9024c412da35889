/*
 * Answers true without looking at the view it is asked about.
 */
#include "TouchPropagatedScrollView.h"

bool TouchPropagatedScrollView::touchesShouldCancelInContentView(QWidget*) const {
    return true;
}
