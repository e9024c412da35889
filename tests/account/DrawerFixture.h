#pragma once

#include "PageFixture.h"
#include "account/FEPopView.h"
#include "account/FEPopupMenuController.h"
#include "account/UserCenter_1Cell.h"
#include "account/UserCenter_2Cell.h"
#include "account/myVillageViewController.h"
#include "platform/ui/views/Screen.h"
#include "sim/estate/AdvertServerSim.h"
#include "sim/mall/MallApiServerSim.h"
#include "ui/Finger.h"

#include <QAbstractAnimation>

namespace AccountTest {

// What each test of the drawer and the title bar starts from (and a table row that starts again).
inline void freshDrawerState() {
    TestSupport::freshState();
    Timer::setRate(50);
    registerScenes();
}

// A village tab page (the drawer's host) at the root of a stack on screen, with the mall API and
// advert servers the drawer asks. Made after the test's fresh state (and any login it sets up).
struct DrawerFixture {
    RoleSimFixture<MallApiServerSim> mallApi{EndpointTable::Server::MallApi};
    RoleSimFixture<AdvertServerSim> advert{EndpointTable::Server::Advert};
    QPointer<myVillageViewController> host = new myVillageViewController;
    Stack stack{host.data()};

    DrawerFixture() {
        QTRY_VERIFY(drawer());
        QTRY_VERIFY(isClosed());
    }

    FEPopupMenuController* drawer() const { return myVillageViewController::sharedDrawer(); }
    FEPopView* panel() const { return drawer()->templateA(); }
    TableView* menu() const { return panel()->mTableView(); }
    qreal drawerAlpha() const { return Animation::currentAlpha(drawer()->view()); }
    bool isOpen() const { return drawer()->panelOffset() == Screen::width() / 2 && drawerAlpha() == 1.0; }
    bool isClosed() const { return drawer()->panelOffset() == 0 && drawerAlpha() == 0.0; }

    UserCenter_2Cell* menuCell(int section, int row) const {
        return qobject_cast<UserCenter_2Cell*>(menu()->cellForRowAtIndexPath({section, row}));
    }
    // The counter a person sees on a menu row: its number while the badge shows, else "".
    QString counter(int section, int row) const {
        UserCenter_2Cell* cell = menuCell(section, row);
        if (!cell) return QStringLiteral("(no row)");
        return cell->numberDisBgImageView()->isVisible() ? cell->numberLabel()->text() : QString();
    }
    QString wallet() const {
        auto* cell = qobject_cast<UserCenter_1Cell*>(menu()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->numberLabel()->text() : QStringLiteral("(no row)");
    }
    // A move of the drawer is under way (its animations belong to it while they run).
    bool animating() const {
        return !drawer()->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly).isEmpty();
    }
    void open() {
        drawer()->toucheShow();
        QTRY_VERIFY(isOpen());
        QTRY_VERIFY(!animating());
    }
};

} // namespace AccountTest
