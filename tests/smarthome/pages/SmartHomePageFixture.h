#pragma once

#include "account/HudRecorder.h"
#include "app/AppScenes.h"
#include "gateway/PVSHAPHelper.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "shell/ShellFixture.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "smarthome/pages/FirstPageTileCell.h"
#include "smarthome/pages/PVNewSmartHomeFirstPageVC.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>

namespace SmartHomePageTest {

inline const QString kHouseKey = QStringLiteral("00000000000000012301");

using ShellTest::registerScenes;

inline QVariantMap bind(const char* hid, const char* des, const char* det) {
    return {{"hid", QString::fromLatin1(hid)},
            {"vid", "12"},
            {"des", QString::fromUtf8(des)},
            {"det", QString::fromUtf8(det)}};
}

// Logged in with these bound houses; the current house is village 12, house 301.
inline void logIn(const QVariantList& binds) {
    UserInfoHelper::share()->saveUserInfoWith(
        {{"user", QVariantMap{{"id", "88"}, {"username", "demo"}}}, {"bind", binds}});
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(true, UserDefaultsKeys::IsLogin);
    defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
    defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
}

// A fresh state at a test timer rate with the scenes registered, made before anything else.
struct FreshState {
    FreshState() {
        TestSupport::freshState();
        Timer::setRate(20);
        registerScenes();
    }
};

// A gateway on the home network: its command port on loopback, the link on "wifi", the gateway
// known; a logged-in user with one bound house; a window with a navigation stack.
struct Fixture : FreshState {
    GatewayCommandSim gateway;
    HudRecorder hud;
    Window* window = nullptr;
    QPointer<MLNavigationController> nav;

    Fixture() {
        logIn({bind("301", "青松小区", "3栋301")});
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkWifi);
        PVSHAPHelper::saveHost(QStringLiteral("127.0.0.1"));
        if (!gateway.listen()) qFatal("the gateway cannot listen");
        EndpointTable::setPort(EndpointTable::Port::GatewayCommand, gateway.port());
        gateway.script().setDefaultAnswer(GatewayAnswer::silent());
        PVAppDelegate::applyNavigationBarAppearance();
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        auto* root = new ViewController;
        root->setTitle(QStringLiteral("我的小区"));
        nav = new MLNavigationController(root);
        window->setRootViewController(nav);
        window->show();
    }
    ~Fixture() { delete window; }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    PVNewSmartHomeFirstPageVC* pushHome() {
        auto* page = new PVNewSmartHomeFirstPageVC;
        nav->pushViewController(page, false);
        return page;
    }
    // The commands the gateway received, decoded.
    QList<QVariantMap> commands() const {
        QList<QVariantMap> list;
        for (const QByteArray& bytes : gateway.commands())
            list << QJsonDocument::fromJson(bytes).toVariant().toMap();
        return list;
    }
    QString topScene() const {
        ViewController* top = nav->topViewController();
        return QString::fromLatin1(top->metaObject()->className());
    }
};

// A CNT answer with these rooms and shortcuts.
inline GatewayAnswer cntAnswer(const QVariantList& rooms, const QVariantList& shortcuts,
                               const QString& rs = QStringLiteral("200")) {
    return GatewayAnswer::reply(QStringLiteral("CNT"), rs, {},
                                QVariantMap{{"CR", rooms}, {"CD", shortcuts}, {"UF", "5"}});
}

inline QVariantMap room(int id, const QString& type = QStringLiteral("0")) {
    return {{"RI", QString::number(id)}, {"RN", QStringLiteral("房间%1").arg(id)}, {"RT", type}, {"II", "1"}};
}

inline QVariantMap shortcut(const QString& id, const QString& ct, const QString& ds, const QString& dt = "0",
                            const QString& name = {}) {
    return {{"DI", id}, {"DN", name.isEmpty() ? QStringLiteral("设备") + id : name},
            {"DS", ds}, {"DT", dt},
            {"CT", ct}, {"II", "0"}};
}

// The texts of a grid's tiles in item order.
inline QStringList tileTexts(CollectionView* grid) {
    QStringList texts;
    for (int item = 0; item < grid->numberOfItemsInSection(0); ++item) {
        auto* cell =
            qobject_cast<FirstPageTileCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
        texts << (cell ? cell->label()->text() : QStringLiteral("(none)"));
    }
    return texts;
}

// The rooms a CNT answer lists: the scene and security rooms first, as the gateway lists them,
// then ordinary rooms 21, 22, ...
inline QVariantList rooms(int ordinary) {
    QVariantList list{room(1, "1"), room(2, "2")};
    for (int i = 0; i < ordinary; ++i)
        list << room(21 + i);
    return list;
}

// An LCD answer for a room: its devices ("DL") and update flag.
inline GatewayAnswer lcdAnswer(const QVariantList& devices, const QString& uf = "8") {
    return GatewayAnswer::reply("LCD", "200", {}, QVariantMap{{"DL", devices}, {"UF", uf}});
}

inline void click(QPushButton* button) {
    QVERIFY(button);
    button->click();
}

inline void tapItem(CollectionView* grid, int item) {
    CollectionViewCell* cell = grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0));
    QVERIFY(cell);
    TestSupport::waitUntilStill(cell);
    QTest::mouseClick(cell->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      cell->mapTo(cell->window(), cell->rect().center()));
}

// Counts the ends of waits (the "Local" NoAPReply notifications) posted while it lives. Made
// after a page, it hears each one after the page did.
struct WaitEnds : QObject {
    int count = 0;
    WaitEnds() {
        NotificationCenter::defaultCenter()->addObserver(
            this, PVSHCommonMSg::kLocal, [this](const Notification& n) {
                if (n.userInfo.value("MT") == QLatin1String("NoAPReply")) ++count;
            });
    }
};

// Taps the button once, as the first answer of that type comes in (made after the page, it hears
// the answer after the page did): a person's second tap while the page goes back after a save.
struct TapOnAnswer : QObject {
    bool tapped = false;
    bool pageOnTop = false; // the page was still on top at the tap

    TapOnAnswer(Fixture& f, ViewController* page, QAbstractButton* button, const QString& type) {
        const QPointer<QAbstractButton> target(button);
        NotificationCenter::defaultCenter()->addObserver(
            this, PVSHCommonMSg::kLocal, [this, &f, page, target, type](const Notification& n) {
                if (tapped || n.userInfo.value("MT") != type || !target) return;
                tapped = true;
                pageOnTop = f.nav->topViewController() == page;
                target->click();
            });
    }
};

} // namespace SmartHomePageTest
