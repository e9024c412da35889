/*
 * Holds one screen size for the whole process; a size with a negative side selects 375 x 667.
 */
#include "platform/ui/views/Screen.h"

namespace {
QSize g_size = Screen::kProfile375x667;
}

QSize Screen::size() {
    return g_size;
}

void Screen::setProfile(QSize size) {
    g_size = size.isValid() ? size : kProfile375x667;
}
