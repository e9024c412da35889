/*
 * Titles the page at construction, before its view is loaded.
 */
#include "LSPVPinPaiViewController.h"

LSPVPinPaiViewController::LSPVPinPaiViewController(QObject* parent)
    : PVBaseViewController(parent) {
    setTitle(kTitle);
}

LSPVPinPaiViewController::~LSPVPinPaiViewController() = default;
