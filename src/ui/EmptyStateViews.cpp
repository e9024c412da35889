/*
 * Puts placeholder views on a list and takes them off again, finding them by type among its direct
 * children, so no record of them is kept.
 */
#include "EmptyStateViews.h"

#include "LSSorryView.h"

namespace EmptyStateViews {

LSSorryView* add(QWidget* list, const QString& text) {
    LSSorryView* view = LSSorryView::initWithTitle(text);
    view->setParent(list);
    // setParent() leaves a widget hidden, so it has to be shown again.
    view->show();
    view->raise();
    return view;
}

void removeAll(QWidget* list) {
    const QList<LSSorryView*> views = list->findChildren<LSSorryView*>(Qt::FindDirectChildrenOnly);
    for (LSSorryView* view : views) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
}

} // namespace EmptyStateViews
