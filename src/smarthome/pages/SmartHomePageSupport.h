#pragma once

#include "smarthome/link/HouseTitle.h"
#include "smarthome/link/SmartHomeBottomBar.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class ViewController;

// What the smart-home pages share: the storyboard and its scene names, the values shared by all
// of them for the run of the app, the status text of a command and the bottom bar's slide.
namespace SmartHomePageSupport {

inline const QString kStoryboard = QStringLiteral("NewSmartHomeStoryboard");
inline const QString kFirstPage = QStringLiteral("PVNewSmartHomeFirstPageVC");
inline const QString kAddGatewayPage = QStringLiteral("PVMainAddAPVC");
inline const QString kChooseRoomPage = QStringLiteral("PVChooseRoomVC");
inline const QString kWaitStatus = QStringLiteral("请稍后...");
inline const QString kChooseVillage = HouseTitle::kChooseVillage;
inline const QString kBindVillageFirst = HouseTitle::kBindVillageFirst;
constexpr double kBarSlideDuration = SmartHomeBottomBar::kSlideDuration;
// Pull-to-refresh ends this long after it started, whatever the answer.
constexpr double kRefreshEndDelay = 1.5;

// The current house's stored rooms as {"RI", "RN", "RT", "II"} and the room the next page is
// about ({"class_id", "class_name", "class_type"}); written by the home page and the room list.
QVariantList& sharedRoomArr();
QVariantMap& sharedSelectRoomMsg();

// Clears the shared state object's no-animation flag and slides the tab bar controller's custom
// bar to x 0 (`in`) or to minus the screen width, same y and size, in 0.25 s.
void slideBottomBar(ViewController* page, bool in);

// A gateway answer's text as the pages show it: the busy indicator closes, showing "TT" for 1 s
// (as an error when "RS" is "300") when the answer carries one.
void showAnswerText(const QVariantMap& message);

} // namespace SmartHomePageSupport
