/*
 * Returns a new Transition by value on each call, so changing one affects no other.
 */
#include "LSTransView.h"

Transition LSTransView::getTransaction() {
    Transition transition;
    transition.duration = 0.25;
    transition.type = QString::fromLatin1(Transition::kSubtypeFromTop);
    transition.subtype = QString::fromLatin1(Transition::kSubtypeFromLeft);
    return transition;
}
