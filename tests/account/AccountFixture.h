#pragma once

#include "app/AppScenes.h"
#include "net/UserAPI.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "shell/ShellFixture.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace AccountTest {

// The scenes and nibs, registered once per process as the program does at start-up.
using ShellTest::registerScenes;

// A page that stands for whatever opened the page under test.
inline ViewController* rootPage(const QString& title = QStringLiteral("首页")) {
    auto* page = new ViewController;
    page->setTitle(title);
    return page;
}

// A navigation stack in the application's window, on screen: the root page and what a test pushes.
struct Stack {
    Window* window;
    MLNavigationController* nav;

    explicit Stack(ViewController* root = rootPage()) {
        registerScenes();
        PVAppDelegate::applyNavigationBarAppearance();
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        nav = new MLNavigationController(root);
        window->setRootViewController(nav);
        window->show();
    }
    ~Stack() { delete window; }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // Pushes the page (not animated) and waits until it is on screen.
    template <class Page> Page* push(Page* page) {
        nav->pushViewController(page, false);
        return page;
    }
    ViewController* top() const { return nav->topViewController(); }
};

// A user record as a login stores it.
inline void logInAs(const QString& userId, const QVariantList& binds = {}) {
    UserInfoHelper::share()->saveUserInfoWith(
        {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), userId}}},
         {QStringLiteral("bind"), binds},
         {QStringLiteral("pwd"), QStringLiteral("e10adc3949ba59abbe56e057f20f883e")}});
    UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
}

inline void selectVillage(const QString& vid, const QString& name) {
    UserInfoHelper::share()->saveSelectVillageDic({{QStringLiteral("vid"), vid},
                                                   {QStringLiteral("des"), name},
                                                   {QStringLiteral("lat"), QString()},
                                                   {QStringLiteral("lng"), QString()}});
}

// The alert on screen now (the newest), or nullptr.
inline AlertController* alert() {
    const QList<AlertController*> alerts = AlertController::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

inline QString alertMessage() {
    AlertController* shown = alert();
    return shown ? shown->message() : QString();
}

// Counts the posts of one notification name.
struct NotificationCounter : QObject {
    int count = 0;
    explicit NotificationCounter(const QString& name) {
        NotificationCenter::defaultCenter()->addObserver(this, name,
                                                         [this](const Notification&) { ++count; });
    }
};

inline QLabel* label(QWidget* root, const QString& name) {
    return root->findChild<QLabel*>(name);
}

inline QLineEdit* field(QWidget* root, const QString& name) {
    return root->findChild<QLineEdit*>(name);
}

inline QPushButton* button(QWidget* root, const QString& name) {
    return root->findChild<QPushButton*>(name);
}

// A tap on the centre of the widget.
inline void tap(QWidget* widget) {
    TestSupport::waitUntilStill(widget); // a person taps what has come to rest
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// A tap on a table row, where a person taps it.
inline void tapRow(TableView* table, int row, int section = 0) {
    TableViewCell* cell = table->cellForRowAtIndexPath({section, row});
    QVERIFY(cell);
    TestSupport::waitUntilStill(cell);
    QTest::mouseClick(cell->contentView(), Qt::LeftButton, Qt::NoModifier, QPoint(cell->width() / 2, 5));
}

// The text of the label with that tag in a table's cell, or "(no row)".
inline QString cellLabelText(TableView* table, const IndexPath& indexPath, int tag) {
    TableViewCell* cell = table->cellForRowAtIndexPath(indexPath);
    auto* label = cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag)) : nullptr;
    return label ? label->text() : QStringLiteral("(no row)");
}

// The load-failure view's tip while it shows, else "".
template <class Page> QString failureTip(Page* page) {
    LoadFailView* view = page->loadFaildView();
    return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
}

// What the busy indicator says while it shows, else "".
inline QString hudText() {
    return ProgressHUD::isVisible() ? ProgressHUD::status() : QString();
}

// A marker on the base server: a village search of its own, sent now through the app's requests
// and answered. Whatever the pages sent to that server before it has arrived by then, so a test
// checks "nothing was sent" after it. False when no answer came.
inline bool baseMarkerAnswered() {
    auto answered = std::make_shared<bool>(false);
    UserAPI::searchPlotWithName(QStringLiteral("nestwick-marker"),
                                [answered](const QVariant&, const HttpError&) { *answered = true; });
    return QTest::qWaitFor([answered] { return *answered; });
}

} // namespace AccountTest
