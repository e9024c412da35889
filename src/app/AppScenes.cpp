/*
 * Gathers scene registration for the shell, shared components, mall, account, property, door and
 * smart-home areas into one function, which runs each area's own register function in turn, after
 * the UI nibs, and keeps no state itself.
 */
#include "AppScenes.h"

#include "account/AccountScenes.h"
#include "components/ComponentsScenes.h"
#include "door/DoorScenes.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/home/MallHomeScenes.h"
#include "mall/member/MallMemberScenes.h"
#include "mall/order/MallOrderScenes.h"
#include "property/PropertyScenes.h"
#include "shell/ShellScenes.h"
#include "smarthome/devices/SmartHomeDeviceScenes.h"
#include "smarthome/pages/SmartHomePagesScenes.h"
#include "ui/UiNibs.h"

// A new area needs both its include above and its call in this list, as nothing here discovers
// areas by itself.
void registerAllScenes() {
    registerUiNibs();
    registerShellScenes();
    registerComponentsScenes();
    registerMallOrderScenes();
    registerMallCatalogScenes();
    registerMallHomeScenes();
    registerMallMemberScenes();
    registerAccountScenes();
    registerPropertyScenes();
    registerDoorScenes();
    registerSmartHomeLinkScenes();
    registerSmartHomePagesScenes();
    registerSmartHomeDeviceScenes();
}
