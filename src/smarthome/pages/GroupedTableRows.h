#pragma once

#include "gateway/PVSHGroup.h"
#include "platform/ui/lists/IndexPath.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;
class RoomContentCell;
class ScrollView;
class TableView;

// The grouped, expandable tables of the smart-home lists (room devices, scenes, sensors): one
// section per group, at most one group open (the first after every load), and under a device row
// at most one "more" row with the edit and delete buttons. The bookkeeping lives in the app-wide
// values of SmartHomePageSupport (roomDeviceRowTable, groupOpenFlags, openMoreRowPath); these
// functions keep it and the table (when one is given) in step.
namespace GroupedTableRows {

inline const QString kDeviceCell = QStringLiteral("roomContentCell");
inline const QString kMoreCell = QStringLiteral("MoreContentCell");
constexpr int kDeviceRowHeight = 50;
constexpr int kMoreRowHeight = 40;
constexpr int kHeaderHeight = 59;
// The tags of the row buttons and the first group header's button.
constexpr int kMoreButtonTag = 10000;
constexpr int kEditButtonTag = 10001;
constexpr int kDeleteButtonTag = 10002;
constexpr int kHeaderTagBase = 10000;

// A fresh bookkeeping for groups of these sizes: every row a device row, the first group open,
// no more-row.
void initCellManagerArr(const QList<int>& groupSizes);

int numberOfRowsInSection(int section);
bool isMoreRow(const IndexPath& row);
// The row's device row has its more-row open (and the more-row itself).
bool isAttached(const IndexPath& row);
// The group item a row stands for: a device row's own item (one less below the group's open
// more-row), a more-row's device right above it.
int itemAt(const IndexPath& row);

// The devices stored for the room, in store order, into `devices`, and their groups; the
// bookkeeping starts anew for those groups.
QList<PVSHGroup> groupStoredDevices(const QString& roomId, PVSHDevice::List* devices);
// The device a row of these groups stands for (a more-row: the device above it), or nullptr.
PVSHDevice::Ptr deviceAt(const QList<PVSHGroup>& groups, const IndexPath& row);
// A gateway state message ("DA" with "DI" and "DS") given to the first device of that id in each
// group; false when no group lists it.
bool applyDeviceState(const QList<PVSHGroup>& groups, const QVariantMap& message);

// Closes the open more-row, if any (the table deletes its row); returns where it was.
IndexPath closeOpenMoreRow(TableView* table);
// The more button of the device row: closes its open more-row, or opens one right below it
// (closing another first).
void moreButtonTapped(TableView* table, const IndexPath& deviceRow);
// A group header: closes the more-row, flips the group open or closed and closes every other.
void headerTapped(TableView* table, int section);

// The 59-point header of a group: the spacer with its lines, the mark bar in `mark`, the name,
// "共有%d个%@", the arrow (open or closed, when the group has a flag), the bottom line and the
// button (tag 10000 + section) that runs `tapped`.
QWidget* headerView(int section, const QColor& mark, const QString& groupName, int itemCount,
                    std::function<void(QPushButton*)> tapped);
// The same header with its own count text at x `countX` (the sensor list's "共有%d个探头" at 100).
QWidget* headerView(int section, const QColor& mark, const QString& groupName, const QString& countText,
                    qreal countX, std::function<void(QPushButton*)> tapped);
// The mark bar's colour of a device group by control type, of a scene group by scene type.
QColor markColor(const QString& typeId);
QColor sceneMarkColor(const QString& sceneType);

// The top content inset that lets the headers scroll away: minus the offset up to the header's
// height, the current inset when the offset is below 0.
qreal topInsetFor(qreal offsetY, qreal currentTop);
// Sets that inset on the scrolled table.
void keepHeadersScrolling(ScrollView* table);

// The row of the table cell that holds the button (invalid when none does).
IndexPath rowOfButton(TableView* table, const QWidget* button);

// A row's separator: under a group's last row a full-width line, hidden in the last group; under
// the others a line 15 points in from each side. The more button gets its action tag.
void finishItemRow(RoomContentCell* cell, const IndexPath& row, int groupSize, int groupCount);

} // namespace GroupedTableRows
