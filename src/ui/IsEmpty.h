#pragma once

#include <QString>

class TableView;

// The empty-state view of a table: each call looks at the table as it is drawn now. With no
// visible cell it adds one more LSSorryView with `text`; with a visible cell it removes them all.
class IsEmpty final {
public:
    // The view at the nib's position, as wide as the screen.
    static void isEmpty(TableView* table, const QString& text);
    // The view at x 0, y `originY`, as wide as the screen, its own height.
    static void isEmpty(TableView* table, const QString& text, int originY);
};
