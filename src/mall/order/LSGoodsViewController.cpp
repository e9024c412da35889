#include "LSGoodsViewController.h"

#include "shell/PlaceholderPage.h"

LSGoodsViewController::LSGoodsViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void LSGoodsViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(m_titleStr.isEmpty() ? kTitle : m_titleStr);
    PlaceholderPage::addNotBuiltLabel(view());
}
