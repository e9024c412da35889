#pragma once

#include <QColor>

class PVCustomTitleView;
class ViewController;

// The navigation bar's look on the home and mall tabs, whose content shows through the bar at the
// top and which paint the bar in the accent colour as the page scrolls.
namespace MallBarLook {

// Red 1, green 0.753, blue 0.
QColor accentColor();

// For the vertical offset `y` of the page's scroll view: above 0 the accent colour at alpha
// min(y / 32, 1) over an empty background picture, with a light status bar and title while the
// alpha is below 1 and dark ones at 1; at 0 and above the top, a clear overlay over the picture
// "index_navigationBar" and a light title (the status bar keeps its style).
void applyForOffset(ViewController* page, double y, PVCustomTitleView* titleView);

// What a page leaves when it goes off screen, unless the root tab bar now shows the tab whose
// button has `keepForTab` (the other tab of the same look): a dark status bar and title, no
// overlay, an opaque bar.
void restoreUnlessTab(ViewController* page, int keepForTab, PVCustomTitleView* titleView);

} // namespace MallBarLook
