#pragma once

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QString>
#include <optional>

class QWidget;
class TableView;

// What a TableView tells its delegate and asks it about looks. Everything is optional: an empty
// answer (std::nullopt, nullptr) lets the table use its own setting (rowHeight() and the section
// header and footer heights). The scroll callbacks come from ScrollViewDelegate.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<qreal> heightForFooterInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return std::nullopt;
    }
    // A widget for the section's header (footer); the table takes ownership. It is asked again
    // whenever the section comes into view: hand back the same widget or a new one (the table
    // deletes one it is no longer given).
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }
    virtual QWidget* viewForFooterInSection(TableView* tableView, int section) {
        (void)tableView;
        (void)section;
        return nullptr;
    }

    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
        (void)tableView;
        (void)cell;
        (void)indexPath;
    }
    // A tap selected the row (any earlier selection was deselected first).
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
    }

    // For editable rows: Delete (the default) allows the swipe and shows the red control in
    // editing mode, Insert the green one, None neither.
    virtual TableViewCell::EditingStyle editingStyleForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return TableViewCell::EditingStyle::Delete;
    }
    // The delete button's title; empty: "删除".
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
        (void)tableView;
        (void)indexPath;
        return {};
    }
};
