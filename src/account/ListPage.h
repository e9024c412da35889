#pragma once

#include <QColor>
#include <QString>

class TableView;
class ViewController;

// The view of the account pages that are one list: a page view of the screen's size holding one
// table that fills it and follows its size.
namespace ListPage {

// Makes and sets the page's view: `background`, the table named `tableName` without separator
// lines.
TableView* makeView(ViewController* page, const QString& tableName, const QColor& background = Qt::white);
// For the page's destructor: the table lets go of the page, which may be asked while its view goes.
void detach(TableView* table);

} // namespace ListPage
