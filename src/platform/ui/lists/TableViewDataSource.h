#pragma once

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QString>

class TableView;

// What a TableView asks for its rows. Only the row count and the cells must be given.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView* tableView) {
        (void)tableView;
        return 1;
    }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    // The cell for a row coming into view: usually one taken back with
    // TableView::dequeueReusableCellWithIdentifier and filled in. The table owns it.
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;

    // A title shown in the default header (footer) of the section; empty: none.
    virtual QString titleForHeaderInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return {};
    }
    virtual QString titleForFooterInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return {};
    }

    // Rows that answer true can be swiped to reveal the delete button (and show the editing
    // control in editing mode); the choice then comes to commitEditingStyle.
    virtual bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return false;
    }
    // The user confirmed a deletion (or an insertion in editing mode). Update the data, then tell
    // the table with deleteRowsAtIndexPaths / insertRowsAtIndexPaths.
    virtual void commitEditingStyle(TableView* tableView, TableViewCell::EditingStyle editingStyle,
                                    const IndexPath& indexPath) {
        (void)tableView;
        (void)editingStyle;
        (void)indexPath;
    }
};
