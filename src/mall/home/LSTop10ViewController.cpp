#include "LSTop10ViewController.h"

#include "shell/PlaceholderPage.h"

LSTop10ViewController::LSTop10ViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSTop10ViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
