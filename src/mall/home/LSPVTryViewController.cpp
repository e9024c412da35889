#include "LSPVTryViewController.h"

#include "shell/PlaceholderPage.h"

LSPVTryViewController::LSPVTryViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void LSPVTryViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(m_stringTitleName);
    PlaceholderPage::addNotBuiltLabel(view());
}
