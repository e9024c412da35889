#pragma once

#include "shell/PVCustomTitleView.h"

#include <QString>
#include <functional>

class FEPopupMenuController;
class ViewController;

// What the main pages that carry the title bar and the user-centre drawer share: making and
// attaching the drawer, the title view, the drag from the left edge, and the title's two ways out
// (the smart-home pages and the village choice).
namespace UserCenterHost {

constexpr qreal kTitleHeight = 44;
// The home, mall and life-services tabs start forwarding a pan that begins this near the left edge.
constexpr qreal kTabEdge = 30;

// A new drawer attached to `host` (the host keeps it for its lifetime).
FEPopupMenuController* attachDrawer(ViewController* host);
// The title view (the screen's width, 44 high, "请选择小区") as the host's navigation title view;
// its buttons report to `action` while the host lives.
PVCustomTitleView* makeTitleView(ViewController* host, PVCustomTitleView::Action action);
// A pan on the host's view that begins within `edge` points of its left edge sets the host's
// "isCanScroll"; while that is set, the pan's moves go to the drawer's panAction.
void forwardEdgePans(ViewController* host, std::function<FEPopupMenuController*()> drawer, qreal edge);
// The product button: behind the login gate, with a selected village, the smart-home home page
// ("isAPExist" "1") or the add-gateway page, pushed on the host's navigation controller.
void openSmartHome(ViewController* host);
// The village name: logged in, "小区切换" ("MyResidentialViewController"), whose choice goes to
// `chosen`; logged out, the village picker in its home-page mode ("firstVC").
void openVillageChoice(ViewController* host, std::function<void(const QString& name)> chosen);
// The village picker ("ChangeResidentialViewController") in `mode` with a callback that does
// nothing, pushed on the host's navigation controller.
void openVillagePicker(ViewController* host, const QString& mode);

} // namespace UserCenterHost
