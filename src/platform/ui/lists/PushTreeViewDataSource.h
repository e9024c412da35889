#pragma once

#include "platform/ui/lists/IndexPath.h"

class PushTreeView;
class TableViewCell;

// What a PushTreeView asks of its data for each level (0 the top level).
class PushTreeViewDataSource {
public:
    virtual ~PushTreeViewDataSource() = default;

    virtual int numberOfSectionsInLevel(PushTreeView* treeView, int level) {
        (void)treeView;
        (void)level;
        return 1;
    }
    virtual int numberOfRowsInSection(PushTreeView* treeView, int section, int level) = 0;
    // The cell of a row (take it from PushTreeView::dequeueReusableCellWithIdentifier).
    virtual TableViewCell* cellForRowAtIndexPath(PushTreeView* treeView, const IndexPath& indexPath,
                                                 int level) = 0;
    // Whether a tap on a row of the level leads to a level below it.
    virtual bool levelHasNextLevel(PushTreeView* treeView, int level) = 0;
};
