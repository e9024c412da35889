/*
 * Chooses between adding a placeholder and clearing them by the cells the table shows at that
 * moment. An empty table gets another view at each call, so the other branch must remove them all.
 */
#include "IsEmpty.h"

#include "EmptyStateViews.h"
#include "LSSorryView.h"

#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Screen.h"

void IsEmpty::isEmpty(TableView* table, const QString& text) {
    if (!table) return;
    if (table->visibleCells().isEmpty())
        EmptyStateViews::add(table, text);
    else
        EmptyStateViews::removeAll(table);
}

void IsEmpty::isEmpty(TableView* table, const QString& text, int originY) {
    if (!table) return;
    if (!table->visibleCells().isEmpty()) {
        EmptyStateViews::removeAll(table);
        return;
    }
    LSSorryView* view = EmptyStateViews::add(table, text);
    view->setGeometry(0, originY, Screen::width(), view->height());
}
