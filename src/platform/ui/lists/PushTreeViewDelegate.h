#pragma once

#include "platform/ui/lists/IndexPath.h"

#include <optional>

class PushTreeView;

// What a PushTreeView tells and asks besides the rows.
class PushTreeViewDelegate {
public:
    virtual ~PushTreeViewDelegate() = default;

    // Nothing: the list's default (44 for rows, no section header).
    virtual std::optional<double> heightForRowAtIndexPath(PushTreeView* treeView, const IndexPath& indexPath,
                                                          int level) {
        (void)treeView;
        (void)indexPath;
        (void)level;
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeaderInSection(PushTreeView* treeView, int section, int level) {
        (void)treeView;
        (void)section;
        (void)level;
        return std::nullopt;
    }
    // A tap on a row; for a level with a next level the tree moves down to it right after.
    virtual void didSelectRowAtIndexPath(PushTreeView* treeView, const IndexPath& indexPath, int level) {
        (void)treeView;
        (void)indexPath;
        (void)level;
    }
    // The shown level is about to change from `currentLevel` to `newLevel` (down or back up).
    virtual void levelWillChange(PushTreeView* treeView, int newLevel, int currentLevel) {
        (void)treeView;
        (void)newLevel;
        (void)currentLevel;
    }
};
