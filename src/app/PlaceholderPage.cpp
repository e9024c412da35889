/*
 * Stores the identifier it is given and sets the page's title.
 */
#include "PlaceholderPage.h"

PlaceholderPage::PlaceholderPage(const QString& identifier, const QString& title, QObject* parent)
    : ViewController(parent)
    , m_identifier(identifier) {
    setTitle(title);
}
