#pragma once

#include <QList>

class NavigationController;
class ViewController;

// How the pairing pages leave: back to the page that owns the device, or one page back. Only a
// page on top of its stack leaves (a return put off until after another page came does nothing).
namespace PairingReturn {

// The pages of the page's navigation stack that are of that class (or derive from it), bottom first.
QList<ViewController*> pagesOf(const ViewController* page, const char* className);
// Pops back to every such page, in stack order, animated; false when the stack holds none.
bool popBackTo(ViewController* page, const char* className);
// Pops the page and whatever lies above it, animated; nothing when it is on no stack any more.
void backOnePage(ViewController* page);
// Pops back to the page right below the lowest page of that class, animated; false when the stack
// holds none.
bool popBelow(ViewController* page, const char* className);

} // namespace PairingReturn
