#pragma once

#include "AppActivity.h"
#include "LaunchFixture.h"
#include "ProbeHold.h"
#include "app/SceneOpener.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/PaymentService.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/TapView.h"
#include "shell/TopBanner.h"
#include "sim/Sandbox.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "sim/payment/PaymentServiceSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/LookChecks.h"
#include "ui/Rbtn.h"
#include "ui/SharedScenes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// The checks that go over every registered scene against the demo world share these: the app
// launched logged in as demo, a scene opened the way a person gets there (through the page that
// opens it, where it shows little on its own), the controls on screen, and what the demo servers,
// the gateway and the door module were sent that changes what they keep.
namespace DemoScenes {

inline QString sceneName(const SceneName& scene) {
    return SceneOpener::name(scene.storyboard, scene.identifier);
}

// ---- The app against the demo world ----

// Starts the sandbox and launches the app as the login left demo (13800000001), in 101室 with its
// gateway at home: the launch image gone, the silent login made, the link choice's probe answered
// and the gateway's demo alarm in. The delegate, or nullptr with what did not come in `error`.
inline AppDelegate* launchAsDemo(Sandbox& sandbox, QString* error) {
    if (!sandbox.start()) {
        *error = QStringLiteral("the sandbox did not start");
        return nullptr;
    }
    if (!sandbox.seedLoggedInUser(QStringLiteral("13800000001"), QStringLiteral("123456"), error))
        return nullptr;
    qputenv(PaymentService::EnvironmentVariable, sandbox.paymentService()->address().toUtf8());
    // The version whose launch logs a user stored by an earlier one in again.
    LaunchTest::setAppVersion(QStringLiteral("3.0.2"));
    constexpr int kLaunchMs = 15000;
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    AppDelegate* delegate = nullptr;
    {
        // At home the gateway answers the link choice's probe, however slowly the machine runs.
        ProbeHold hold;
        delegate = LaunchTest::launchBeforeRoot();
        // The gateways broadcast to the listener the launch has bound.
        if (!LaunchTest::broadcastListenerBound(delegate)) {
            *error = QStringLiteral("the gateway broadcast listener is not bound");
            return nullptr;
        }
        if (!LaunchTest::waitForRoot(delegate)) {
            *error = QStringLiteral("the root tab bar never came into the window");
            return nullptr;
        }
        const auto ready = [&] {
            return delegate && !delegate->launchImaView() &&
                   defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302) &&
                   defaults->stringForKey(UserDefaultsKeys::IsAPExist) == QLatin1String("1");
        };
        if (!AppActivity::runUntil(ready, kLaunchMs)) {
            *error = QStringLiteral("the launch, the silent login or the link choice did not end");
            return nullptr;
        }
    }
    // The gateway's demo alarm follows its first discovery answer.
    if (!AppActivity::runUntil([] { return PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size() == 1; },
                               kLaunchMs)) {
        *error = QStringLiteral("the gateway's demo alarm did not come");
        return nullptr;
    }
    // Its status message and its top banner cover the window for a while: the scenes open once
    // they have gone.
    if (!AppActivity::runUntil(
            [delegate] { return !ProgressHUD::isVisible() && !TopBanner::of(delegate->window()); },
            kLaunchMs)) {
        *error = QStringLiteral("the demo alarm's message or banner stayed");
        return nullptr;
    }
    return delegate;
}

// ---- What is on screen ----

using AppActivity::pageOnTop;

// A control on screen.
struct Control {
    QString key;   // the label and where it lies: the same for the control of a scene opened anew
    QString label; // what it is ("QPushButton#addBtn \"＋\"", "TableView#mTableView row 0.1")
    QPoint at;     // window coordinates
};

// The widget's class, object name and, for a button, its title ("QPushButton#addBtn \"＋\"").
inline QString describe(const QWidget* widget) {
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) text += u'#' + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        if (!button->text().isEmpty()) text += QStringLiteral(" \"%1\"").arg(button->text());
    return text;
}

// The part of `widget` on screen, in window coordinates: clipped by every widget it lies in.
inline QRect shownRect(const QWidget* widget) {
    return LookChecks::shownRect(widget);
}

// Whether a finger at `at` reaches `widget` (or something inside it).
inline bool reaches(QWidget* window, QPoint at, const QWidget* widget) {
    const QWidget* hit = window->childAt(at);
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// Buttons, and the widgets that the app taps like buttons: tiles, switches, covers.
inline bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const Rbtn*>(widget) ||
           qobject_cast<const Switch*>(widget) || qobject_cast<const TapView*>(widget);
}

// The controls a finger reaches on the window, but for those of `leftOut` (the root tab bar),
// top to bottom and left to right: buttons and tapped widgets, table rows and grid items.
inline QList<Control> controlsOn(QWidget* window, const QWidget* leftOut) {
    QList<Control> controls;
    QSet<QString> keys;
    const auto add = [&](QWidget* widget, const QString& what) {
        if (leftOut && leftOut->isAncestorOf(widget)) return;
        const QRect rect = shownRect(widget);
        if (rect.isEmpty() || !reaches(window, rect.center(), widget)) return;
        const QString at = QStringLiteral(" at %1,%2").arg(rect.center().x()).arg(rect.center().y());
        Control control{what + at, what, rect.center()};
        if (keys.contains(control.key)) return;
        keys.insert(control.key);
        controls << control;
    };
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (isControl(widget) && widget->isVisible() && widget->isEnabled()) add(widget, describe(widget));
    for (TapGestureRecognizer* tap : window->findChildren<TapGestureRecognizer*>())
        if (tap->isEnabled() && tap->numberOfTapsRequired() == 1 && tap->view() && tap->view()->isVisible())
            add(tap->view(), describe(tap->view()) + QStringLiteral(" (tap)"));
    for (TableView* table : window->findChildren<TableView*>()) {
        if (!table->isVisible()) continue;
        for (TableViewCell* cell : table->visibleCells()) {
            const IndexPath path = table->indexPathForCell(cell);
            add(cell, QStringLiteral("%1 row %2.%3").arg(describe(table)).arg(path.section).arg(path.row));
        }
    }
    for (CollectionView* grid : window->findChildren<CollectionView*>()) {
        if (!grid->isVisible()) continue;
        for (CollectionViewCell* cell : grid->visibleCells()) {
            const IndexPath path = grid->indexPathForCell(cell);
            add(cell, QStringLiteral("%1 item %2.%3").arg(describe(grid)).arg(path.section).arg(path.item()));
        }
    }
    std::stable_sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) {
        return std::pair(a.at.y(), a.at.x()) < std::pair(b.at.y(), b.at.x());
    });
    return controls;
}

// The first control on the window that `wanted` names: the end of its description, or of its
// description with where it lies (" at 315,228"), for one of several alike.
inline std::optional<Control> controlNamed(QWidget* window, const QString& wanted) {
    for (const Control& control : controlsOn(window, nullptr))
        if (control.label.endsWith(wanted) || control.key.endsWith(wanted)) return control;
    return std::nullopt;
}

// A step of an opener's way that types a word into the page's text field (the one with the
// keyboard's focus, else the first on screen) and ends it with the return key, as a person
// searches: "typed: WORD".
inline const QString kTyped = QStringLiteral("typed: ");

// Takes one step of an opener's way on the window: a tap on the control that `step` names
// (controlNamed()), or a typed word (kTyped). Empty when taken, else what was missing.
inline QString takeStep(QWidget* window, const QString& step) {
    constexpr int kControlComesMs = 5000;
    if (step.startsWith(kTyped)) {
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!field || !window->isAncestorOf(field))
            for (QLineEdit* shown : window->findChildren<QLineEdit*>())
                if (shown->isVisible() && shown->isEnabled() && !shownRect(shown).isEmpty()) {
                    field = shown;
                    break;
                }
        if (!field) return QStringLiteral("no text field to type %1 in").arg(step.mid(kTyped.size()));
        // Key by key, each with its text (a Chinese character has no key of its own).
        for (const QChar typed : step.mid(kTyped.size()))
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(typed), Qt::NoModifier);
        QTest::keyClick(field, Qt::Key_Return);
        return {};
    }
    // A control that slides in (the door keys of a pop-up shown again) is tapped once it is there.
    (void)QTest::qWaitFor([&] { return controlNamed(window, step).has_value(); }, kControlComesMs);
    const std::optional<Control> control = controlNamed(window, step);
    if (!control) return QStringLiteral("nothing to tap for %1").arg(step);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->at);
    return {};
}

// ---- Opening a scene ----

// Scenes that show little without what their opener gives them (the record a detail page shows,
// the product, the room), and the pages that no storyboard makes, opened the way a person gets
// there: their opener scene (opened the same way when it is listed too), then each step in turn
// (takeStep()): one tap on the control named, or a word typed. This is the one table of the
// pages reached through their opener: every check over every scene walks its pages made directly
// (checkedScenes()).
struct OpenedThrough {
    const char* scene;
    const char* opener;
    QList<const char*> taps; // the steps
    // The page's class, for a page that no storyboard makes (it takes what its opener gives it).
    const char* page = nullptr;
    // The page comes with the answer to the last step (a search's result), not at once.
    bool comesWithAnswer = false;
};
inline const QList<OpenedThrough>& openedThrough() {
    static const QList<OpenedThrough> table{
        // Property: the records of the lists, the help texts.
        {"MainStoryboard/AddRepairDetailVC",
         "MainStoryboard/RepairVC",
         {"TableView#repairTabelview row 0.0"}},
        {"MainStoryboard/PVComplaintDetailViewController",
         "MainStoryboard/PVComplaintViewController",
         {"TableView#mTableView row 0.0"}},
        {"MainStoryboard/PVFeedbackDetailViewController",
         "MainStoryboard/PVFeedbackListViewController",
         {"TableView#mTableView row 0.0"}},
        {"MainStoryboard/DetailNoticeVC",
         "MainStoryboard/PVMyMessageViewController",
         {"#gongGaoBtn \"小区公告\"", " row 0.0"}},
        {"MainStoryboard/PVHelpDefaultViewController",
         "MainStoryboard/PVHelpIndexViewController",
         {"TableView#mTableView row 0.0"}},
        {"MainStoryboard/PVHelpImageDetailViewController",
         "MainStoryboard/PVHelpIndexViewController",
         {"TableView#mTableView row 0.2"}},
        // Account: the user's name, the house to unbind.
        {"MainStoryboard/NickNameChangVC",
         "MainStoryboard/UserInfoTVC",
         {"TableView#userInfoTableView row 0.0"}},
        {"MainStoryboard/UnbindVillageVC", "MainStoryboard/AccountManageTVC", {"QPushButton \"解除绑定\""}},
        // The waiting house's button, on the first row.
        {"MainStoryboard/PVBindingVertify", "MainStoryboard/VillageManagerVC", {"QPushButton"}},
        // Mall: a product, a merchant and its service product, an advert, an address, the pay code.
        {"MainStoryboard/LSShopViewController", "Main/LSViewController", {"TableView#tableView row 0.0"}},
        {"CommunityService/CS_containerViewController",
         "Main/LSLivingViewController",
         {"PVEnlargeTouchArea#pinPaiTile"}},
        {"CommunityService/CS_productDetViewController",
         "CommunityService/CS_containerViewController",
         {"TableView#rightTableView row 0.0"}},
        {"MainStoryboard/LSAdViewController",
         "MainStoryboard/LSMyMessageViewController",
         {"TableView#tableView row 0.0"}},
        {"CommunityService/O2O_editAddressViewController",
         "CommunityService/O2O_addressListViewController",
         {"TableView#mTableView row 0.0"}},
        {"CommunityService/O2O_editAdressTextViewController",
         "CommunityService/O2O_addressListViewController",
         {"#addbtn \"添加\"", "QPushButton#nameBtn"}},
        {"MainStoryboard/PVNewPaymentVC",
         "MainStoryboard/PVNewPaymentDetailVC",
         {"#paymentBtn \"我要付款\""}},
        // The gateway's settings login, with the address of the gateway that the settings table's
        // scan found.
        {"NewSmartHomeStoryboard/PVAPSetingVC", "MainStoryboard/SettingTVC", {" row 3.0"}},
        // The estate office's phones, which no storyboard makes: a tap dials.
        {"Main/LA_ContactTubeViewController",
         "Main/LSLivingViewController",
         {"#kuaiDiShortcut"},
         "LA_ContactTubeViewController"},
        // The message centre's lists, which no storyboard makes: notices, system messages, alarms.
        {"MainStoryboard/PVGongGaoViewController",
         "MainStoryboard/PVMyMessageViewController",
         {"#gongGaoBtn \"小区公告\""},
         "PVGongGaoViewController"},
        {"MainStoryboard/PVGongGaoViewController (系统消息)",
         "MainStoryboard/PVMyMessageViewController",
         {"#systemMsgBtn \"系统消息\""},
         "PVGongGaoViewController"},
        {"MainStoryboard/PVGongGaoViewController (设备报警)",
         "MainStoryboard/PVMyMessageViewController",
         {"#warnMsgBtn \"设备报警\""},
         "PVGongGaoViewController"},
        // The user agreement, from the registration form.
        {"MainStoryboard/PVUserProtocolVC",
         "MainStoryboard/PVRegPhoneVC",
         {"#protocolBtn \"《用户协议》\""},
         "PVUserProtocolVC"},
        // The mall tab's entries: the categories, the group buy, the 8 pm sale, the lucky draw,
        // the search.
        {"Main/PVMallTypeVC",
         "Main/LSShopGoodsViewController",
         {"#entryButton12600 \"全部分类\""},
         "PVMallTypeVC"},
        {"Main/LSJuHuaSuanController",
         "Main/LSShopGoodsViewController",
         {"#entryButton12601 \"团购\""},
         "LSJuHuaSuanController"},
        {"Main/LSJuHuaSuanController (晚八点)",
         "Main/LSShopGoodsViewController",
         {"#entryButton12602 \"晚八点\""},
         "LSJuHuaSuanController"},
        {"Main/LSPVTryViewController",
         "Main/LSShopGoodsViewController",
         {"#entryButton12603 \"试试手气\""},
         "LSPVTryViewController"},
        {"Main/LSSearchController",
         "Main/LSShopGoodsViewController",
         {"QPushButton#rightButton"},
         "LSSearchController"},
        // A search for a word that finds nothing.
        {"Main/LSSearchNoResultController",
         "Main/LSSearchController",
         {"typed: 榴莲千层"},
         "LSSearchNoResultController",
         true},
        // The life-services tab's: the brands, the services of a kind, the life payments.
        {"Main/LSPVPinPaiViewController",
         "Main/LSLivingViewController",
         {"#moreButton \"更多>>\" at 314,187"},
         "LSPVPinPaiViewController"},
        {"Main/LSPVLivingServiceViewController",
         "Main/LSLivingViewController",
         {"Rbtn#feiLeiTile"},
         "LSPVLivingServiceViewController"},
        {"Main/PVKQWebViewController",
         "Main/LSLivingViewController",
         {"#lifePayShortcut"},
         "PVKQWebViewController"},
        // A product's pictures and reviews, and the card chooser of buying it now.
        {"MainStoryboard/LSProductDetailController",
         "MainStoryboard/LSShopViewController",
         {"#detailRow"},
         "LSProductDetailController"},
        {"MainStoryboard/LSEvaluateController",
         "MainStoryboard/LSShopViewController",
         {"#commentRow"},
         "LSEvaluateController"},
        {"MainStoryboard/Mall_chooseCardViewController",
         "MainStoryboard/LSShopViewController",
         {"#buyButton", "#chooseCardBtn"},
         "Mall_chooseCardViewController"},
        // The orders: a product order, its pay sheet, a standard and a customised service order.
        {"MainStoryboard/LSShoppingOrderController",
         "MainStoryboard/Mall_orderListViewController",
         {"TableView#mTableView row 0.0"},
         "LSShoppingOrderController"},
        {"MainStoryboard/payOrderViewController",
         "MainStoryboard/Mall_orderListViewController",
         {"#productBtn \"付款\""},
         "payOrderViewController"},
        {"MainStoryboard/Mall_orderMessViewController",
         "MainStoryboard/Mall_orderListViewController",
         {"#titleBtn", "#typeButton1001 \"标准服务类\"", "TableView#mTableView row 0.0"},
         "Mall_orderMessViewController"},
        {"MainStoryboard/Mall_customizeOrderMessViewController",
         "MainStoryboard/Mall_orderListViewController",
         {"#titleBtn", "#typeButton1002 \"定制服务类\"", "TableView#mTableView row 0.0"},
         "Mall_customizeOrderMessViewController"},
        {"MainStoryboard/Mall_refundStatusViewController",
         "MainStoryboard/Mall_orderListViewController",
         {"#titleBtn", "#typeButton1001 \"标准服务类\"", "#filterButton7 \"已完成\"",
          "#btn2 \"  退款状态  \""},
         "Mall_refundStatusViewController"},
        // The refund reasons of a paid service order in progress: the first whose refund is not
        // asked for yet (the demo has several, for the checks that ask).
        {"MainStoryboard/Mall_refoundReasonViewController",
         "MainStoryboard/Mall_orderListViewController",
         {"#titleBtn", "#typeButton1001 \"标准服务类\"", "#filterButton6 \"进行中\"",
          "#btn2 \"  申请退款  \""},
         "Mall_refoundReasonViewController"},
        // A merchant's customised service, asked for.
        {"CommunityService/LSGoodsViewController",
         "CommunityService/CS_containerViewController",
         {"#dingZhiButton \"定制服务\""},
         "LSGoodsViewController"},
        // The home tab's house rent and sale page.
        {"Main/PVWebViewVC", "Main/LSViewController", {"Rbtn#entryButton1007"}, "PVWebViewVC"},
        // The gateway's login password, from its settings.
        {"NewSmartHomeStoryboard/PVNewChangeAPLoginPassWdVC",
         "NewSmartHomeStoryboard/PVNewAPSetHomePageVC",
         {"TableView#tableViewOutlet row 0.0"},
         "PVNewChangeAPLoginPassWdVC"},
        // The cards: a gift card's detail and its merchant, a card's detail, the expired cards and
        // one's detail, the merchants.
        {"MainStoryboard/PVLKSXViewController",
         "MainStoryboard/PVKatableViewController",
         {"#xiangBtn \"详情\" at 315,143"},
         "PVLKSXViewController"},
        {"MainStoryboard/PVKaXiangViewController",
         "MainStoryboard/PVKatableViewController",
         {"#xiangBtn \"详情\" at 315,398"},
         "PVKaXiangViewController"},
        {"MainStoryboard/PVSJXiangViewController",
         "MainStoryboard/PVLKSXViewController",
         {"QPushButton#commpanyBtn \"           麦香烘焙\""},
         "PVSJXiangViewController"},
        {"MainStoryboard/PVSJJieShaoViewController",
         "MainStoryboard/PVLKSXViewController",
         {"#introductionBtn \"商家介绍\""},
         "PVSJJieShaoViewController"},
        {"MainStoryboard/PVSXiaoTableController",
         "MainStoryboard/PVKatableViewController",
         {"#SXbutton \"已失效\""},
         "PVSXiaoTableController"},
        {"MainStoryboard/PVKashixiaoViewController",
         "MainStoryboard/PVSXiaoTableController",
         {"#xiangBtn \"详情\""},
         "PVKashixiaoViewController"},
        {"MainStoryboard/PVKShangjiaViewController",
         "MainStoryboard/PVKatableViewController",
         {"#titlebutton \"全部商家\""},
         "PVKShangjiaViewController"},
        // The review writer of an order waiting for its review, which no storyboard makes: its rows
        // open in place.
        {"MainStoryboard/LSEvaluateDetailControllor",
         "MainStoryboard/Mall_MyEvaluateViewController",
         {"#evaluateBtn \"发表评价\""},
         "LSEvaluateDetailControllor"},
        // The comment of a finished service order: the first still waiting for one (the demo has
        // several, for the checks that comment).
        {"MainStoryboard/Mall_SubmitCommentViewController",
         "MainStoryboard/Mall_MyEvaluateViewController",
         {"#biaozhunBtn \"服务评价\"", "#evaluateBtn \"发表评价\""},
         "Mall_SubmitCommentViewController"},
        // The door keys' pop-up, from the tab bar's 开门.
        {"Main/DoorListViewController", "Main/TableBar", {"#buttonCard \"开门\""}, "DoorListViewController"},
        // The red packet that the app delegate shows when a door opened over the network won one:
        // the door keys' second key, 栖木花园南门, whose packets hold a coupon with a link and cash.
        {"Main/PVNewOpenDoorRedVC",
         "Main/DoorListViewController",
         {"Rbtn#doorKey at 187,549"},
         "PVNewOpenDoorRedVC",
         true},
        // Smart home: a room, the panels of its devices, the security devices, a new scene.
        {"NewSmartHomeStoryboard/PVNewSHRoomDeviceListTVC",
         "NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC",
         {"CollectionView#roomCollectionViewOutlet item 0.0"}},
        {"NewSmartHomeStoryboard/PVNewAirConditionVC",
         "NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC",
         {"CollectionView#shortCutCollectionViewOutlet item 0.3"}},
        {"NewSmartHomeStoryboard/PVCurtainVC",
         "NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC",
         {"CollectionView#shortCutCollectionViewOutlet item 0.5"}},
        {"NewSmartHomeStoryboard/PVNewAnFangDeviceListVC",
         "NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC",
         {"#anFangButton \"安防\""}},
        {"NewSmartHomeStoryboard/PVNewSHAddAnFangDeviceVC",
         "NewSmartHomeStoryboard/PVNewAnFangDeviceListVC",
         {"#rightBarButton \"添加\""}},
        {"NewSmartHomeStoryboard/PVNewAddSceneVC",
         "NewSmartHomeStoryboard/PVNewSceneListTVC",
         {"#rightBarButton \"添加\""}},
        {"NewSmartHomeStoryboard/PVNewSHAddDeviceVC",
         "NewSmartHomeStoryboard/PVNewSHRoomDeviceListTVC",
         {"#rightBarButton \"添加\""}},
        {"NewSmartHomeStoryboard/PVChooseRoomVC",
         "NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC",
         {"QWidget#titleViewOutlet (tap)"}},
    };
    return table;
}

inline const OpenedThrough* openerOf(const QString& scene) {
    for (const OpenedThrough& entry : openedThrough())
        if (scene == QString::fromUtf8(entry.scene)) return &entry;
    return nullptr;
}

// ---- The scenes the checks walk ----

// Every scene the checks over every scene walk, by name ("STORYBOARD/SCENE"), in name order: each
// registered scene, of whatever storyboard registers it, and each page that no storyboard makes,
// by its name in the opener table (a page reached only through its opener stands there and nowhere
// else).
inline QStringList checkedScenes() {
    ShellTest::registerScenes();
    QStringList names;
    for (const SceneName& scene : Storyboard::registeredScenes())
        names << sceneName(scene);
    for (const OpenedThrough& through : openedThrough())
        if (through.page) names << QString::fromUtf8(through.scene);
    std::sort(names.begin(), names.end());
    return names;
}

// The `part`th (from 0) of `parts` shares of the scenes, as even as they can be: the shares of
// one check's test classes, which CTest runs side by side, hold every scene once between them.
inline QStringList shareOf(const QStringList& scenes, int part, int parts) {
    const qsizetype from = scenes.size() * part / parts;
    const qsizetype to = scenes.size() * (part + 1) / parts;
    return scenes.mid(from, to - from);
}

// The rows of a check over every scene (column "scene"): its `part`th share of `parts`, of the
// scenes `keep` takes (all without it).
inline void addSceneRows(int part = 0, int parts = 1, const std::function<bool(const QString&)>& keep = {}) {
    QTest::addColumn<QString>("scene");
    QStringList scenes = checkedScenes();
    if (keep) scenes.removeIf([&keep](const QString& scene) { return !keep(scene); });
    for (const QString& scene : shareOf(scenes, part, parts))
        QTest::newRow(qPrintable(scene)) << scene;
}

// The storyboard and the identifier of a scene's name.
inline SceneName sceneOf(const QString& name) {
    const qsizetype slash = name.indexOf(u'/');
    return {name.left(slash), name.mid(slash + 1)};
}

// The class of the scene's page: as its storyboard makes it, or as the opener table names it for
// a page that no storyboard makes.
inline QString pageClassOf(const QString& scene) {
    const OpenedThrough* through = openerOf(scene);
    if (through && through->page) return QString::fromLatin1(through->page);
    const int slash = int(scene.indexOf(u'/'));
    const std::unique_ptr<ViewController> page(
        Storyboard::instantiate(scene.left(slash), scene.mid(slash + 1)));
    return QString::fromLatin1(page ? page->metaObject()->className() : "");
}

// Opens scenes in the launched app and brings it back to where a scene opens anew.
class SceneOpening final {
public:
    SceneOpening(AppDelegate* delegate, AppActivity::Activity& activity)
        : m_delegate(delegate)
        , m_activity(activity) {}

    Window* window() const { return m_delegate->window(); }

    // Shows the scene named ("STORYBOARD/SCENE"), through its opener when it is listed, and waits
    // until it has settled. Empty when it did, else what went wrong.
    QString open(const QString& name) {
        m_activity.startRecording(); // goes on when already recording
        const QString problem = openScene(name);
        m_activity.stopRecording();
        return problem;
    }

    // Everything over the pages goes (presented pages), every tab's stack is at its root, the tab
    // `tabIndex` is selected again (when not negative) and the scene opens anew.
    QString reopen(const QString& name, int tabIndex) {
        m_activity.startRecording();
        ViewController* root = window()->rootViewController();
        if (root && root->presentedViewController()) root->dismissViewControllerAnimated(false);
        if (LSTabBarViewController* tabs = m_delegate->tabbarVC()) {
            QList<ViewController*> stacks = tabs->viewControllers();
            stacks.move(stacks.indexOf(tabs->selectedViewController()), stacks.size() - 1);
            for (ViewController* tab : std::as_const(stacks))
                if (auto* navigation = qobject_cast<NavigationController*>(tab))
                    navigation->popToRootViewControllerAnimated(false);
            if (tabIndex >= 0 && tabs->selectedIndex() != tabIndex)
                NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, tabIndex);
        }
        AppActivity::runQueuedWork();
        return open(name);
    }

    QString settle(bool all) { return AppActivity::settle(m_activity, window(), all); }

    // The class of the scene's page, as its storyboard makes it (or as the opener table names it).
    QString classOf(const QString& name) {
        QString& known = m_classes[name];
        if (known.isEmpty()) known = pageClassOf(name);
        return known;
    }

private:
    QString openScene(const QString& name) {
        const OpenedThrough* through = openerOf(name);
        if (!through) {
            const int slash = int(name.indexOf(u'/'));
            if (!SceneOpener::open(name.left(slash), name.mid(slash + 1)))
                return name + QStringLiteral(": the storyboard cannot make it");
            const QString busy = settle(true);
            return busy.isEmpty() ? QString() : busy + QStringLiteral(" did not end");
        }
        if (const QString problem = openScene(QString::fromUtf8(through->opener)); !problem.isEmpty())
            return problem;
        for (const char* tap : through->taps) {
            if (const QString missing = takeStep(window(), QString::fromUtf8(tap)); !missing.isEmpty())
                return missing;
            if (const QString busy = settle(true); !busy.isEmpty())
                return busy + QStringLiteral(" did not end");
        }
        const ViewController* shown = pageOnTop(window()->rootViewController());
        const QString shownClass = QString::fromLatin1(shown ? shown->metaObject()->className() : "nothing");
        if (shownClass != classOf(name))
            return QStringLiteral("the opener showed %1, not %2").arg(shownClass, name);
        return {};
    }

    AppDelegate* m_delegate;
    AppActivity::Activity& m_activity;
    QHash<QString, QString> m_classes;
};

// ---- What changes the demo world ----

// The requests that change what the demo servers keep, by path (they count when they go out by
// POST, PUT, PATCH or DELETE). The mall and base servers take reads by POST too, so the method
// alone cannot tell: these are the paths whose handlers in sim/ change state. A sent SMS code
// counts: it is sent to a person.
inline const QList<QRegularExpression>& changingPaths() {
    static const QList<QRegularExpression> paths{
        // The base server, below "/ci".
        QRegularExpression(QStringLiteral(
            "^/ci/(user/(login|register|verify|fgt/pwd|update/pwd|update/phone/code|phone/update|alias/"
            "update|"
            "head/update|bind/verify|bind|unbind|opendoor/sub|ser/sub|vote/sub)|app/update/sex|verify/code|"
            "invite/(code|bind)|upload/owner/info|advice/add|feedback/delete|other/feedback)$")),
        // The advert server's cards, below "/ci".
        QRegularExpression(QStringLiteral("^/ci/user/card/dele$")),
        // The mall API server: carts, orders, refunds, reviews, messages, addresses, payments.
        QRegularExpression(
            QStringLiteral("^/api/(shoppingCart/(updateSelected|delShoppingCart)|shoppingCarts/"
                           "(total|increment)|ci/shopcart/cart/standard/(update/selected|add|"
                           "delete|clear/merchant))$")),
        QRegularExpression(QStringLiteral(
            "^/api/(orders/(submit|cancel|id|confirm)|ci/custom/order/submit|ci/order/standard/(add|cancel|"
            "confirm|delete|comment)|ci/order/(cancel|delete)|common/order/o2o/(comfirm|refund)|"
            "ci/service/refund/apply)$")),
        QRegularExpression(
            QStringLiteral("^/api/(appraisal/add|del/users/messages|delivery/address/(delete/one|"
                           "update/one|add/address)|pay/(interface|alipay))$")),
        // The mall REST server: an order changed, made or cancelled.
        QRegularExpression(QStringLiteral("^(/orders|/|/orders/[^/]+/cancel)$")),
        // The payment service: a payment made.
        QRegularExpression(QStringLiteral("^/(alipay|wechat)$")),
    };
    return paths;
}

// What the demo servers, the gateway and the door module were sent since a mark that changes what
// they keep: gateway messages other than the reading ones ("MT" CNT, GAC, GRC, GSD, LCD), the door
// module's open request (0xC5), and the requests above.
class WorldRecord final {
public:
    explicit WorldRecord(Sandbox& sandbox)
        : m_sandbox(sandbox) {
        for (EndpointTable::Server role : EndpointTable::allServers())
            if (SimHttpServer* server = sandbox.server(role)) m_servers << server;
        m_servers << sandbox.paymentService();
    }

    void mark() {
        m_requests.clear();
        for (SimHttpServer* server : std::as_const(m_servers))
            m_requests << server->requests().size();
        m_commands = m_sandbox.gatewayCommands()->commands().size();
        m_published = m_sandbox.mqttBroker()->published().size();
        m_frames = m_sandbox.doorModule()->frames().size();
    }

    // One entry for each message that changed the world since mark() ("POST /api/orders/submit",
    // "gateway HDD", "door open").
    QStringList changesSinceMark() const {
        QStringList changes;
        for (int i = 0; i < m_servers.size(); ++i)
            for (const SimRequest& request : m_servers.at(i)->requests().mid(m_requests.value(i)))
                if (isChanging(request)) changes << request.method + u' ' + request.path;
        for (const QByteArray& command : m_sandbox.gatewayCommands()->commands().mid(m_commands))
            changes << gatewayChange(command);
        for (const MqttBrokerSim::Published& message : m_sandbox.mqttBroker()->published().mid(m_published))
            changes << gatewayChange(message.payload);
        for (const DoorModuleSim::Frame& frame : m_sandbox.doorModule()->frames().mid(m_frames))
            if (frame.command == kDoorOpenCommand) changes << QStringLiteral("door open");
        changes.removeAll(QString());
        return changes;
    }

private:
    static constexpr quint8 kDoorOpenCommand = 0xC5;

    static bool isChanging(const SimRequest& request) {
        static const QStringList methods{"POST", "PUT", "PATCH", "DELETE"};
        if (!methods.contains(request.method)) return false;
        const QList<QRegularExpression>& paths = changingPaths();
        return std::any_of(paths.begin(), paths.end(), [&request](const QRegularExpression& path) {
            return path.match(request.path).hasMatch();
        });
    }
    static QString gatewayChange(const QByteArray& message) {
        static const QStringList reading{"CNT", "GAC", "GRC", "GSD", "LCD"};
        static const QRegularExpression type(QStringLiteral("\"MT\"\\s*:\\s*\"([A-Za-z]+)\""));
        const QString mt = type.match(QString::fromUtf8(message)).captured(1);
        if (reading.contains(mt)) return {};
        return QStringLiteral("gateway ") + (mt.isEmpty() ? QStringLiteral("(no type)") : mt);
    }

    Sandbox& m_sandbox;
    QList<SimHttpServer*> m_servers;
    QList<qsizetype> m_requests;
    qsizetype m_commands = 0;
    qsizetype m_published = 0;
    qsizetype m_frames = 0;
};

} // namespace DemoScenes
