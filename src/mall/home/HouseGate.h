#pragma once

#include <QString>

class ViewController;

// The gate of the home and life-services tabs' estate shortcuts (complaints, repairs, polls):
// logged out, the login page is presented over the page; logged in without a bound house, the
// status message "请先绑定小区" shows; otherwise the shortcut's page may open.
namespace HouseGate {

inline const QString kBindFirst = QStringLiteral("请先绑定小区");

// Presents the login pages (SharedScenes::kLoginNavi) over the page, animated.
void presentLogin(ViewController* page);
// True when the page may open; otherwise tells the resident why (see above).
bool passes(ViewController* page, bool isLogin);

} // namespace HouseGate
