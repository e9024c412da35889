/*
 * Feeds a table from a list that a page owns and removes entries when their rows are swiped away.
 * The table asks for the row count and the cells, and the page's callback fills each cell; a
 * delete goes through commitEditingStyle(), which keeps list and table in step.
 */
#include "LSCellsHelper.h"

#include "platform/ui/lists/TableView.h"
#include "shell/LSRequestObj.h"

LSCellsHelper::LSCellsHelper(QVariantList* datas, CellBlock andBlock, DeleteBlock deleteData, QObject* parent)
    : QObject(parent)
    , m_mArray(datas)
    , m_dataSource(std::move(andBlock))
    , m_delSource(std::move(deleteData)) {}

int LSCellsHelper::numberOfRowsInSection(TableView*, int) {
    return m_mArray ? int(m_mArray->size()) : 0;
}

TableViewCell* LSCellsHelper::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableViewCell* cell =
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier), indexPath);
    // A row beyond the list's end still gets a cell, but an unfilled one: the callback is never
    // given an entry that is not there.
    if (m_dataSource && m_mArray && indexPath.row < m_mArray->size())
        m_dataSource(cell, m_mArray->at(indexPath.row));
    return cell;
}

bool LSCellsHelper::canEditRowAtIndexPath(TableView*, const IndexPath&) {
    return true;
}

void LSCellsHelper::commitEditingStyle(TableView* tableView, TableViewCell::EditingStyle editingStyle,
                                       const IndexPath& indexPath) {
    if (editingStyle != TableViewCell::EditingStyle::Delete || !m_mArray || indexPath.row < 0 ||
        indexPath.row >= m_mArray->size())
        return;
    if (!LSRequestObj::defaultHelper()->IsEnableIntent()) {
        LSRequestObj::showAlertViewWith(QString::fromUtf8(LSRequestObj::kNoNetworkText));
        return;
    }
    // The callback may look at the list; the entry leaves it afterwards.
    const QVariant entry = m_mArray->at(indexPath.row);
    if (m_delSource) m_delSource(entry);
    // The list shrinks before the table is told, so that a row count asked for during the deletion
    // already fits the remaining rows.
    m_mArray->removeAt(indexPath.row);
    tableView->deleteRowsAtIndexPaths({indexPath}, TableView::RowAnimation::Left);
}
