/*
 * Shows a centred notice in place of a scene's content. The label takes the view's size once, when
 * it is made, and does not follow later resizes. The navigation bar is shown again at every
 * appearance, since another page may have hidden it meanwhile.
 */
#include "PlaceholderPage.h"

#include "SceneLink.h"
#include "platform/ui/NavigationController.h"

#include <QLabel>

PlaceholderPage::PlaceholderPage(const QString& identifier, const QString& title, QObject* parent)
    : ViewController(parent)
    , m_identifier(identifier) {
    setTitle(title);
}

void PlaceholderPage::viewDidLoad() {
    ViewController::viewDidLoad();
    addNotBuiltLabel(view());
}

QLabel* PlaceholderPage::addNotBuiltLabel(QWidget* view) {
    auto* label = new QLabel(SceneLink::kNotAvailable, view);
    label->setObjectName(QStringLiteral("notBuiltLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(view->rect());
    return label;
}

void PlaceholderPage::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
}
