/*
 * Keeps the accordion state of the grouped lists and translates between table rows and devices.
 * The state is one row table per group, one open flag per group and the path of the single open
 * more-row, all reached through shared accessors, so the lists using it work on the same state.
 * groupStoredDevices builds it from the store; header and more-button taps change it and then tell
 * the table. Because a more-row takes up a row of its own, a row number must go through itemAt
 * before it is used as an index into a group.
 */
#include "GroupedTableRows.h"

#include "RoomContentCell.h"
#include "SmartHomePageSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QLabel>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace GroupedTableRows {

namespace {
const QString kCell = QStringLiteral("Cell");
const QString kAttached = QStringLiteral("isAttached");
const QString kOpen = QStringLiteral("1");
const QString kClosed = QStringLiteral("0");
const QColor kLine(238, 238, 238);

QVariantMap entry(const QString& cell, bool attached) {
    return {{kCell, cell}, {kAttached, attached}};
}

// A row or section out of range gives an empty map, so isMoreRow and isAttached answer false for
// it instead of failing.
QVariantMap entryAt(const IndexPath& row) {
    const QList<QVariantList>& table = roomDeviceRowTable();
    if (row.section < 0 || row.section >= table.size()) return {};
    return table.at(row.section).value(row.row).toMap();
}

QWidget* filled(QWidget* parent, const QRectF& frame, const QColor& colour) {
    auto* view = new QWidget(parent);
    // Fractional frames are rounded to whole pixels: a top of 23.5 becomes 24.
    view->setGeometry(frame.toRect());
    // Without this the widget would not paint its palette's window colour.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, colour);
    view->setPalette(palette);
    return view;
}

QLabel* label(QWidget* parent, const QRectF& frame, const QString& text, const QColor& colour, int size) {
    auto* view = new QLabel(text, parent);
    view->setGeometry(frame.toRect());
    QFont font = view->font();
    font.setPixelSize(size);
    font.setBold(true);
    view->setFont(font);
    view->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return view;
}
} // namespace

// Rebuilds the state for groups of the given sizes. Sizes {2, 3} give two plain rows under flag
// "1" and three under "0": only the first group starts open. No table is told, so the caller has
// to reload.
void initCellManagerArr(const QList<int>& groupSizes) {
    QList<QVariantList>& table = roomDeviceRowTable();
    QStringList& flags = groupOpenFlags();
    table.clear();
    flags.clear();
    for (int size : groupSizes) {
        QVariantList rows;
        for (int i = 0; i < size; ++i)
            rows << entry(kDeviceCell, false);
        table << rows;
        flags << (flags.isEmpty() ? kOpen : kClosed);
    }
    // The old path pointed into the table just cleared and would shift the items of the new one.
    openMoreRowPath() = IndexPath();
}

int numberOfRowsInSection(int section) {
    // A section out of range yields an empty flag, which is not "1", and so has no rows.
    if (groupOpenFlags().value(section) != kOpen) return 0;
    return int(roomDeviceRowTable().value(section).size());
}

bool isMoreRow(const IndexPath& row) {
    return entryAt(row).value(kCell).toString() == kMoreCell;
}

bool isAttached(const IndexPath& row) {
    return entryAt(row).value(kAttached).toBool();
}

// The device index behind a row. With a more-row open at row 2, rows 0 and 1 are items 0 and 1,
// row 2 belongs to item 1 above it, and row 3 is item 2. A more-row in another section shifts
// nothing.
int itemAt(const IndexPath& row) {
    if (isMoreRow(row)) return row.row - 1;
    const IndexPath open = openMoreRowPath();
    return open.isValid() && open.section == row.section && open.row < row.row ? row.row - 1 : row.row;
}

QList<PVSHGroup> groupStoredDevices(const QString& roomId, PVSHDevice::List* devices) {
    devices->clear();
    // Device objects are made anew at each call, so pointers kept from an earlier call no longer
    // belong to the list shown.
    for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getRoomEquipmentData(roomId))
        devices->append(PVSHDevice::initWithDic(deviceDictionary(row)));
    const QList<PVSHGroup> groups = PVSHGroup::makeGroupWithArr(*devices);
    QList<int> sizes;
    for (const PVSHGroup& group : groups)
        sizes << int(group.count());
    // The row table must have the same sizes in the same order as the groups returned, since a
    // section number is used as an index into both.
    initCellManagerArr(sizes);
    return groups;
}

PVSHDevice::Ptr deviceAt(const QList<PVSHGroup>& groups, const IndexPath& row) {
    if (row.section < 0 || row.section >= groups.size()) return nullptr;
    const PVSHGroup& group = groups.at(row.section);
    const int item = itemAt(row);
    // A row that leads outside the group gives null, so callers have to check the result.
    return item >= 0 && item < group.count() ? group.device(item) : nullptr;
}

bool applyDeviceState(const QList<PVSHGroup>& groups, const QVariantMap& message) {
    const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
    const QString id = Foundation::textOf(da.value(QStringLiteral("DI")));
    bool found = false;
    for (const PVSHGroup& group : groups) {
        for (qsizetype i = 0; i < group.count(); ++i) {
            const PVSHDevice::Ptr device = group.device(i);
            if (!device || device->dev_id() != id) continue;
            device->setDev_status(Foundation::textOf(da.value(QStringLiteral("DS"))));
            found = true;
            // Leaves only the inner loop: the search goes on in the other groups, and a device
            // listed in several of them is changed in each.
            break;
        }
    }
    return found;
}

// Takes the open more-row out of the state and the table. Returns the path it had before the
// removal, so that the caller can correct row numbers below it, or an invalid path when nothing
// was removed.
IndexPath closeOpenMoreRow(TableView* table) {
    const IndexPath open = openMoreRowPath();
    if (!open.isValid()) return {};
    openMoreRowPath() = IndexPath();
    QList<QVariantList>& rows = roomDeviceRowTable();
    // The path may no longer fit the row table; it is then just forgotten.
    if (open.section >= rows.size() || open.row >= rows.at(open.section).size()) return {};
    QVariantList& group = rows[open.section];
    // The device row above loses its attached mark, or the next tap on it would count as closing.
    if (open.row > 0) group[open.row - 1] = entry(kDeviceCell, false);
    group.removeAt(open.row);
    // A closed group shows no rows, so there is none for the table to delete. The state is already
    // changed here, so a row count asked for during the deletion is the smaller one.
    if (table && groupOpenFlags().value(open.section) == kOpen)
        table->deleteRowsAtIndexPaths({open}, TableView::RowAnimation::Middle);
    return open;
}

void moreButtonTapped(TableView* table, const IndexPath& deviceRow) {
    if (table) table->deselectRowAtIndexPath(deviceRow, true);
    // A second tap on the same device only closes its more-row.
    if (isAttached(deviceRow)) {
        closeOpenMoreRow(table);
        return;
    }
    IndexPath device = deviceRow;
    const IndexPath closed = closeOpenMoreRow(table);
    // The removal moved the rows below it up by one. With a more-row open at row 1 and a tap on
    // row 3, the tapped device is now at row 2 and its own more-row goes in at row 3.
    if (closed.isValid() && closed.section == device.section && closed.row < device.row) --device.row;
    QList<QVariantList>& rows = roomDeviceRowTable();
    // Checked after the closing, against the row table as it now is; a path outside it opens
    // nothing.
    if (device.section < 0 || device.section >= rows.size() || device.row < 0 ||
        device.row >= rows.at(device.section).size())
        return;
    QVariantList& group = rows[device.section];
    group[device.row] = entry(kDeviceCell, true);
    const IndexPath more{device.section, device.row + 1};
    group.insert(more.row, entry(kMoreCell, true));
    openMoreRowPath() = more;
    if (table) table->insertRowsAtIndexPaths({more}, TableView::RowAnimation::Middle);
}

void headerTapped(TableView* table, int section) {
    // Done first, while the flags still say whether the more-row's group is showing, because
    // closeOpenMoreRow decides by them whether the table has a row to delete.
    closeOpenMoreRow(table);
    QStringList& flags = groupOpenFlags();
    if (section < 0 || section >= flags.size()) return;
    // Toggles the tapped group and closes the others, so at most one is open. Flags "1", "0", "0"
    // become "0", "0", "1" after a tap on section 2, and all "0" after a second one.
    flags[section] = flags.at(section) == kClosed ? kOpen : kClosed;
    for (int g = 0; g < flags.size(); ++g)
        if (g != section && flags.at(g) == kOpen) flags[g] = kClosed;
    if (!table) return;
    // The full reload is for the other group that may have closed; the section reload adds the
    // fade to the tapped one.
    table->reloadData();
    table->reloadSections({section}, TableView::RowAnimation::Fade);
}

QColor markColor(const QString& typeId) {
    if (typeId == QLatin1String("3")) return {245, 98, 44};
    if (typeId == QLatin1String("2")) return {100, 135, 250};
    // Other types fall back to this colour, while sceneMarkColor falls back to the orange one.
    return {186, 118, 219};
}

QColor sceneMarkColor(const QString& sceneType) {
    if (sceneType == QLatin1String("17")) return {100, 135, 250};
    if (sceneType == QLatin1String("33")) return {186, 118, 219};
    return {245, 98, 44};
}

QWidget* headerView(int section, const QColor& mark, const QString& groupName, int itemCount,
                    std::function<void(QPushButton*)> tapped) {
    // The count starts at 95, just right of the name label, which runs from 23 to 93. A count of 3
    // in a group named "灯" reads "共有3个灯".
    return headerView(section, mark, groupName, QStringLiteral("共有%1个%2").arg(itemCount).arg(groupName),
                      95, std::move(tapped));
}

QWidget* headerView(int section, const QColor& mark, const QString& groupName, const QString& countText,
                    qreal countX, std::function<void(QPushButton*)> tapped) {
    const int width = Screen::width();
    // Made without a parent, so it belongs to the caller until it is placed in one.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("groupHeader"));
    header->resize(width, kHeaderHeight);
    Tag::set(header, kHeaderTagBase + section);
    QWidget* spacer = filled(header, QRectF(0, 0, width, 9), QColor(250, 250, 250));
    QWidget* topLine = filled(spacer, QRectF(0, 0, width, 1), kLine);
    topLine->setObjectName(QStringLiteral("groupTopLine"));
    // Later sections already have a line above them: the bottom line of a closed group's header,
    // or the full-width separator of an open group's last device.
    topLine->setVisible(section == 0);
    filled(spacer, QRectF(0, 8, width, 1), kLine);
    filled(header, QRectF(15, 23.5, 5, 21), mark)->setObjectName(QStringLiteral("groupMark"));
    label(header, QRectF(23, 27, 70, 14), groupName, QColor(52, 52, 52), 14)
        ->setObjectName(QStringLiteral("groupNameLabel"));
    label(header, QRectF(countX, 28.5, 100, 11), countText, QColor(153, 153, 153), 11)
        ->setObjectName(QStringLiteral("groupCountLabel"));
    // Created after the labels, so it lies over them and takes their clicks. It covers the header
    // below the 9-point spacer: 9 + 50 makes the full 59.
    auto* button = new QPushButton(header);
    button->setObjectName(QStringLiteral("groupHeaderButton"));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    button->setGeometry(0, 9, width, 50);
    Tag::set(button, kHeaderTagBase + section);
    QObject::connect(button, &QPushButton::clicked, button, [button, tapped] { tapped(button); });
    filled(header, QRectF(0, 58, width, 1), kLine);
    const QStringList& flags = groupOpenFlags();
    // A section without a flag gets a header without an arrow.
    if (section < flags.size()) {
        const bool open = flags.at(section) == kOpen;
        auto* arrow = new QLabel(header);
        arrow->setObjectName(QStringLiteral("groupArrow"));
        arrow->setScaledContents(true);
        const QString image =
            open ? QStringLiteral("SH_roomListarrowDown") : QStringLiteral("SH_firstRoomNextBG");
        arrow->setProperty("imageName", image);
        arrow->setPixmap(Image::named(image));
        // Both arrows end 15 points from the right edge: 27 - 12 and 22 - 7.
        arrow->setGeometry(open ? QRect(width - 27, 31, 12, 7) : QRect(width - 22, 28, 7, 11));
        // The arrow lies over the button, so clicks on it have to pass through.
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return header;
}

// The inset follows the scroll offset up to one header height: an offset of 30 gives -30, one of
// 200 gives -59. While the list is pulled down past its top, the inset in force is kept.
qreal topInsetFor(qreal offsetY, qreal currentTop) {
    if (offsetY < 0) return currentTop;
    return -qMin(offsetY, qreal(kHeaderHeight));
}

void keepHeadersScrolling(ScrollView* table) {
    table->setContentInset(
        QMarginsF(0, topInsetFor(table->contentOffset().y(), table->contentInset().top()), 0, 0));
}

IndexPath rowOfButton(TableView* table, const QWidget* button) {
    if (!table) return {};
    // Climbs from the button to the nearest cell around it, however deep the button sits. A button
    // outside any cell gives an invalid path.
    for (const QWidget* widget = button; widget; widget = widget->parentWidget())
        if (const auto* cell = qobject_cast<const TableViewCell*>(widget))
            return table->indexPathForCell(cell);
    return {};
}

void finishItemRow(RoomContentCell* cell, const IndexPath& row, int groupSize, int groupCount) {
    Tag::set(cell->moreButton(), kMoreButtonTag);
    const int width = Screen::width();
    // Compares the item, not the row, so an open more-row does not move the end of the group. With
    // 2 groups of 3, item 2 has a full-width line in section 0 and none in section 1.
    if (itemAt(row) == groupSize - 1) {
        cell->setSeparatorSpan(0, width);
        cell->separatorLine()->setVisible(row.section != groupCount - 1);
    } else {
        cell->setSeparatorSpan(15, width - 30);
        // Set explicitly because a reused cell may have had its line hidden as the last row of the
        // list.
        cell->separatorLine()->setVisible(true);
    }
}

} // namespace GroupedTableRows
