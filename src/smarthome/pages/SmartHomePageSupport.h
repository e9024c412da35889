#pragma once

#include "gateway/HouseTitle.h"
#include "gateway/SmartHomeBottomBar.h"
#include "gateway/SmartHomeNames.h"

#include "gateway/PVSHDevice.h"
#include "gateway/PVSHRoom.h"
#include "gateway/StoredRows.h"
#include "platform/ui/lists/IndexPath.h"
#include "ui/SharedScenes.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class QPushButton;
class ViewController;

// What the smart-home pages share: the values shared by all of them for the run of the app, the
// status text of a command and the bottom bar's slide.
namespace SmartHomePageSupport {

using SmartHomeNames::kWaitStatus;
inline const QString kChooseVillage = HouseTitle::kChooseVillage;
inline const QString kBindVillageFirst = HouseTitle::kBindVillageFirst;
constexpr double kBarSlideDuration = SmartHomeBottomBar::kSlideDuration;
// Pull-to-refresh ends this long after it started, whatever the answer.
constexpr double kRefreshEndDelay = 1.5;
// How long the text of a refused or unanswered act shows before its page reads the gateway again
// (a tap starts the read at once).
constexpr double kAnswerTextSeconds = 1.0;
// The "dev_mac" of a device that is not paired yet.
inline const QString kNotPairedMac = QStringLiteral("0");
// The screen width that the pages' proportional layouts were drawn for.
constexpr qreal kDesignWidth = 375;

// Whether a gateway answer's "RS" is a success ("200" or "201").
bool isSuccess(const QString& rs);

// The values shared by the smart-home pages for the run of the app (one set, not per page; a
// test's fresh state starts them anew).
//
// The current house's stored rooms as {"RI", "RN", "RT", "II"} and the room the next page is
// about ({"class_id", "class_name", "class_type"}); written by the home page and the room list.
QVariantList& sharedRoomArr();
QVariantMap& sharedSelectRoomMsg();
// The room list's mode ("1" normal, "0" editing) and its marked rooms, counted up to 2.
QString& roomListEditMode();
int& roomListMarkedCount();
// The last text of a smart-home editor's name field that passed the length rule.
QString& lastValidNameText();
// The row bookkeeping of the grouped, expandable tables (room devices, scenes, sensors): per
// group one {"Cell", "isAttached"} entry per row, the groups' open flags ("1"/"0") and the
// position of the open more-row (invalid: none). GroupedTableRows keeps them in step.
QList<QVariantList>& roomDeviceRowTable();
QStringList& groupOpenFlags();
IndexPath& openMoreRowPath();

// Clears the shared state object's no-animation flag and slides the tab bar controller's custom
// bar to x 0 (`in`) or to minus the screen width, same y and size, in 0.25 s.
void slideBottomBar(ViewController* page, bool in);

// Replaces sharedRoomArr by the current house's stored rooms ({"RI", "RN", "RT", "II"} in store
// order) and returns the ordinary rooms (type "0") among them.
PVSHRoom::List roomsFromStore();

// The current house's stored shortcuts as the home page lists them: {"CT", "DI", "DN", "DS",
// "DT", "II"} in store order.
QVariantList shortcutsFromStore();
// A shortcut entry as a record of the home page's grid (and of the shortcut chooser's marks):
// marked, its id, name, control type, device type, icon and state; "isScene" "2" for the four
// house-wide actions, "0" for every other.
PVSHDevice::Ptr shortcutRecord(const QVariantMap& entry);

// A stored device row as the gateway object PVSHDevice::initWithDic reads.
using StoredRows::deviceDictionary;

// The picture of a room's icon: "SH_Class_Room_<icon id>", or icon 0's when there is no such
// picture (an icon number the app has no drawing for).
QString roomIconName(const QString& iconId);

// The panel of an infrared device by its code type ("CT" followed by "DT": "20" air-conditioner,
// "21" TV, "22" set-top box, "23" other); none for any other code type.
std::optional<SceneName> infraredPanel(const QString& codeType);

// An item of the smart-home icon grids: (screen width - 30) / 4 wide and `height` high; with
// `outerWider`, items 0, 3, 4 and 7 (the outer columns of the first two rows, which take the
// grid's side margins) are 15 wider. The grids have no section insets.
QSizeF iconGridItemSize(int item, qreal height, bool outerWider = false);

// The busy indicator of a command the person started: "请稍后..." with a cancel that makes the
// codec drop answers until the next command.
void showCommandWait();

// The 33 x 24 bar button of the room pages ("编辑", "添加"): plain, dark title of system font 13,
// the app's button look with a highlighted state, corner radius 2 and a border in the title's
// colour (or `border`); it becomes the page's right bar item.
QPushButton* setRightBarButton(ViewController* page, const QString& title, const QColor& border = QColor());

// A gateway answer's text as the pages show it: the busy indicator closes, showing "TT" for 1 s
// (as an error when "RS" is "300") when the answer carries one.
struct AnswerText {
    enum class Look { None, Success, Error };
    Look look = Look::None; // None: the indicator only closes
    QString text;
};
AnswerText answerTextOf(const QVariantMap& message);
void showAnswerText(const QVariantMap& message);

} // namespace SmartHomePageSupport
