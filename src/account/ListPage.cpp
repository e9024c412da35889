/*
 * Gives a page a root view filled by one table, without a Qt layout. makeView sets the first size
 * itself and leaves later ones to an event filter on the root view; detach undoes the table's
 * links to the page.
 */
#include "ListPage.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Screen.h"

#include <QEvent>
#include <QPointer>

namespace {
// Keeps the table as large as the view it lies in.
class TableFitter final : public QObject {
public:
    // Being the table's child, the filter is deleted with it, and Qt then drops it from the view.
    explicit TableFitter(TableView* table)
        : QObject(table)
        , m_table(table) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && m_table && watched == m_table->parentWidget())
            m_table->setGeometry(m_table->parentWidget()->rect());
        // The base class returns false, so the view still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TableView> m_table;
};
} // namespace

namespace ListPage {

TableView* makeView(ViewController* page, const QString& tableName, const QColor& background) {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, background);
    auto* table = new TableView(view);
    table->setObjectName(tableName);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setGeometry(view->rect());
    view->installEventFilter(new TableFitter(table));
    page->setView(view);
    return table;
}

void detach(TableView* table) {
    // A page destroyed before its view was loaded may have no table.
    if (!table) return;
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

} // namespace ListPage
