/*
 * Shows a merchant page that holds its inputs and a placeholder label; setting titleStr also
 * changes the page's visible title.
 */
#include "CS_containerViewController.h"

#include "shell/PlaceholderPage.h"

CS_containerViewController::CS_containerViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void CS_containerViewController::setTitleStr(const QString& titleStr) {
    m_titleStr = titleStr;
    setTitle(titleStr);
}

void CS_containerViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
