#include "PlaceholderPage.h"

#include "platform/ui/NavigationController.h"

PlaceholderPage::PlaceholderPage(const QString& identifier, const QString& title, QObject* parent)
    : ViewController(parent)
    , m_identifier(identifier) {
    setTitle(title);
}

void PlaceholderPage::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
}
