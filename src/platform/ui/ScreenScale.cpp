/*
 * Gives 3 once the screen is as wide as the reference profile, else 2.
 */
#include "ScreenScale.h"

#include "Screen.h"

int ScreenScale::scale() {
    return Screen::width() >= Screen::kProfile414x736.width() ? 3 : 2;
}
