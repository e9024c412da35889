/*
 * Works the scale out from the current width on each call: 414 gives 3, 375 gives 2.
 */
#include "platform/ui/views/ScreenScale.h"

#include "platform/ui/views/Screen.h"

int ScreenScale::scale() {
    return Screen::width() >= Screen::kProfile414x736.width() ? 3 : 2;
}
