#pragma once

#include <QList>
#include <QString>

class ViewController;

// How the pairing pages leave: back to the page that owns the device, or one page back. The pages
// to go back to are found on the stack by their types (PageOnStack). Only a page on top of its
// stack leaves (a return put off until after another page came does nothing).
namespace PairingReturn {

// The pages of the page's stack that own a device of that control kind (ControlType; for an
// infrared device, of that panel type "0" to "3"), bottom first: the lists and panels pairing goes
// back to. None for a kind without one.
QList<ViewController*> ownerPages(const ViewController* page, const QString& kind, const QString& panelType);

// Pops back to each of `targets` (pages of the page's stack, bottom first), in stack order,
// animated; false when there are none.
bool popBackTo(ViewController* page, const QList<ViewController*>& targets);
// Pops the page and whatever lies above it, animated; nothing when it is on no stack any more.
void backOnePage(ViewController* page);
// Pops back to the page right below `lowest` (a page of the page's stack), animated; false when
// there is none.
bool popBelow(ViewController* page, ViewController* lowest);

} // namespace PairingReturn
