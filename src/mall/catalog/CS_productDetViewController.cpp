/*
 * Shows a product page that holds its inputs and a placeholder label; setting pNameStr also
 * changes the page's visible title.
 */
#include "CS_productDetViewController.h"

#include "shell/PlaceholderPage.h"

CS_productDetViewController::CS_productDetViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void CS_productDetViewController::setPNameStr(const QString& pNameStr) {
    m_pNameStr = pNameStr;
    setTitle(pNameStr);
}

void CS_productDetViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PlaceholderPage::addNotBuiltLabel(view());
}
