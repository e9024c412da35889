#pragma once

#include "platform/ui/lists/IndexPath.h"

#include <QVariantMap>
#include <functional>

class QObject;
class TableView;
class TableViewCell;

// The rows of the two card lists (valid and expired cards): the three row views registered on a
// list, each card's row dequeued and filled as its list shows it, and the row's detail and web
// buttons tagged with the row and sending to the list.
namespace CardRows {

using ButtonAction = std::function<void(int row)>;

// "PVMineViewCell" as "cell", "PVKDaiJTableViewCell" as "cell2", "PVKJLipinTableViewCell" as "cell3".
void registerRows(TableView* table);
// A card of the valid list: gift and discount cards on "cell3", the others on "cell".
TableViewCell* validRow(TableView* table, const IndexPath& indexPath, const QVariantMap& card);
// A card of the expired list: gift cards on "cell3", the others on "cell"; greyed, no expiry tag.
TableViewCell* expiredRow(TableView* table, const IndexPath& indexPath, const QVariantMap& card);
// Tags the row's detail and web buttons with its row and makes them call the list (`context`).
void connectButtons(TableViewCell* cell, int row, QObject* context, ButtonAction detail, ButtonAction web);

} // namespace CardRows
