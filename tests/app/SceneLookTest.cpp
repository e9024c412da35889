#include "DemoScenes.h"
#include "mall/catalog/product/LSActionView.h"
#include "platform/foundation/Timer.h"
#include "support/LookChecks.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

#include <memory>

namespace SceneLook {

// The app as demo left it, against the demo world, once for each test class: its rows open their
// scenes one after the other, each anew from the tabs' roots.
struct DemoApp {
    Sandbox sandbox;
    AppDelegate* delegate = nullptr;
    QString error;
    AppActivity::Activity activity;
    std::unique_ptr<DemoScenes::SceneOpening> opening;
};

// What a scene shows after a tap too, looked at the same way: a tap on the first control whose
// label ends so (DemoScenes::controlsOn).
struct SecondLook {
    const char* scene;
    const char* tap;
};
const QList<SecondLook> kSecondLooks{
    // The specification sheet of a product with several kinds, from its row.
    {"Main/Second", "QPushButton#moreAddBtn \"选规格\""},
};

// A pull-down's control ends at the first answer, 1.5 s after the pull at the latest; a little
// more for the app's own turns.
constexpr double kPullEndSeconds = 1.5 + 0.25;

QStringList looksOf(QWidget* window) {
    return LookChecks::scrollAreasNotByFinger(window) + LookChecks::amountsThatWouldNotFit(window);
}

DemoApp* demoApp() {
    static DemoApp* app = nullptr;
    if (!app) {
        app = new DemoApp;
        app->delegate = DemoScenes::launchAsDemo(app->sandbox, &app->error);
        if (app->delegate)
            app->opening = std::make_unique<DemoScenes::SceneOpening>(app->delegate, app->activity);
    }
    return app;
}

} // namespace SceneLook

// Every scene against the demo world (a page made directly, through its opener), logged in as
// demo, as a person looks at it: every
// scroll area scrolls under a finger with the app's indicators and no desktop scroll bar
// (ScrollAreaTouch), and every label that shows an amount of money would show a price of a thousand
// yuan (￥1099.90) in its place whole, neither elided nor cut nor over its neighbour; so does what
// a tap shows on some of them (kSecondLooks: the specification sheet). Every pull-down, pulled from
// its top and from over each carousel or banner in it, reloads, its control ends in time and the
// list springs back. The test classes below share the scenes out so that each stays short.
class SceneLookCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(10);
        SceneLook::DemoApp* app = SceneLook::demoApp();
        QVERIFY2(app->delegate, qPrintable(app->error));
    }

    void lookAndFinger() {
        QFETCH(QString, scene);
        const QString& name = scene;
        SceneLook::DemoApp* app = SceneLook::demoApp();
        QVERIFY2(app->delegate, qPrintable(app->error));
        const QString problem = app->opening->reopen(name, 0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        QWidget* window = app->delegate->window();
        QStringList findings = SceneLook::looksOf(window);
        for (const SceneLook::SecondLook& second : SceneLook::kSecondLooks) {
            if (name != QLatin1String(second.scene)) continue;
            const QString wanted = QString::fromUtf8(second.tap);
            const QList<DemoScenes::Control> controls = DemoScenes::controlsOn(window, nullptr);
            const auto control = std::find_if(controls.begin(), controls.end(),
                                              [&wanted](const auto& c) { return c.label.endsWith(wanted); });
            QVERIFY2(control != controls.end(), qPrintable(QStringLiteral("nothing to tap for ") + wanted));
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->at);
            const QString busy = app->opening->settle(true);
            QVERIFY2(busy.isEmpty(), qPrintable(busy + QStringLiteral(" did not end")));
            for (const QString& finding : SceneLook::looksOf(window))
                findings << QStringLiteral("after a tap on %1: %2").arg(wanted, finding);
            // The sheets go with the look: the next scene opens without them.
            LSActionView* sheets = LSActionView::sharedActionView();
            while (!sheets->menus().isEmpty())
                sheets->dismissMenu(sheets->menus().last(), false);
        }
        // Every pull-down pulls, from its top and from over its carousels and banners.
        findings << LookChecks::pullDownsThatDoNotRefresh(window, SceneLook::kPullEndSeconds);
        for (const QString& finding : findings)
            qWarning("%s: %s", qPrintable(name), qPrintable(finding));
        QVERIFY2(findings.isEmpty(),
                 qPrintable(QStringLiteral("\n  ") + findings.join(QStringLiteral("\n  "))));
    }
};

// The scenes in four shares.
class SceneLookFirstTest : public SceneLookCheck {
    Q_OBJECT
private Q_SLOTS:
    void lookAndFinger_data() { DemoScenes::addSceneRows(0, 4); }
};
class SceneLookSecondTest : public SceneLookCheck {
    Q_OBJECT
private Q_SLOTS:
    void lookAndFinger_data() { DemoScenes::addSceneRows(1, 4); }
};
class SceneLookThirdTest : public SceneLookCheck {
    Q_OBJECT
private Q_SLOTS:
    void lookAndFinger_data() { DemoScenes::addSceneRows(2, 4); }
};
class SceneLookFourthTest : public SceneLookCheck {
    Q_OBJECT
private Q_SLOTS:
    void lookAndFinger_data() { DemoScenes::addSceneRows(3, 4); }
};

NW_TEST(SceneLookFirstTest)
NW_TEST(SceneLookSecondTest)
NW_TEST(SceneLookThirdTest)
NW_TEST(SceneLookFourthTest)
#include "SceneLookTest.moc"
