#include "SceneWalk.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace SceneCancelledLoad {

using namespace SceneWalk;

namespace {

// The servers' answers come this late (real milliseconds): after every wait of this check.
constexpr int kSlowMs = 120000;
// The app's time a page has to put its busy indicator up once its first load began.
constexpr double kIndicatorSeconds = 1.0;
// The app's time the check runs at.
constexpr double kRate = 50;

// Scenes this check cannot walk, with the reason.
struct LeftOut {
    const char* scene;
    const char* reason;
};
const QList<LeftOut> kLeftOut{
    {"Main/TableBar", "the tab bar itself: its tabs' roots are walked as scenes of their own"},
    {"MainStoryboard/LoginNavi", "the login pages, logged out: they load nothing of their own"},
    {"MainStoryboard/LSAdViewController",
     "a web page: it loads from the web server, which this check keeps in time"},
};

// Words of the texts a failure shows (网络异常，请稍后再试, 加载失败, 亲，网络不给力哦!, 出错了 ...).
const QRegularExpression kFailureWords(QStringLiteral("网络|失败|异常|错误|出错|不给力|稍后再试"));

LaunchedApp* app() {
    return launchedOnce();
}

// The texts a person reads on the window now: of every label and button shown.
QStringList textsShown(QWidget* window) {
    QStringList texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || DemoScenes::shownRect(widget).isEmpty()) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        if (!text.trimmed().isEmpty()) texts << text;
    }
    return texts;
}

} // namespace

// Every registered scene opened over the home tab as demo, its first load's busy indicator up: 取消
// on it tells no failure: no text of a failure shows on the window that did not show before (a
// cancel is no failure; the page may offer its reload button).
// The test classes below share the scenes out so that each stays short.
class SceneCancelledLoadCheck : public QObject {
    Q_OBJECT
protected:
    static void addSceneRows(int part, int parts) { DemoScenes::addSceneRows(part, parts); }

private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        QVERIFY(app()->delegate);
    }

    void cancelledLoadTellsNoFailure() {
        QFETCH(QString, scene);
        LaunchedApp* launched = app();
        QVERIFY(launched->delegate);
        for (const LeftOut& left : kLeftOut)
            if (scene == QLatin1String(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return;
            }
        TestSupport::IndicatorAsInTheApp fading;
        const auto done = qScopeGuard([launched] {
            Timer::setRate(kRate);
            launched->reset();
        });
        launched->reset();
        Window* window = launched->window();

        // The first load, cancelled: no failure's text.
        launched->setAnswerDelay(0);
        QVERIFY2(launched->open(scene, [launched] { launched->setAnswerDelay(kSlowMs); }),
                 qPrintable(scene + QStringLiteral(" did not open")));
        QVERIFY2(runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs),
                 "the scene did not come in");
        runQueuedWork();
        if (!cancellableWait(kIndicatorSeconds)) return; // no wait to end
        const QStringList before = textsShown(window);
        ProgressHUD::pressCancel();
        for (int turn = 0; turn < 3; ++turn)
            runQueuedWork();
        QStringList told;
        for (const QString& text : textsShown(window))
            if (!before.contains(text) && kFailureWords.match(text).hasMatch()) told << text;
        QVERIFY2(told.isEmpty(), qPrintable(QStringLiteral("its first load, cancelled, shows ") + listed(told)));
    }

    void cleanupTestCase() { app()->reset(); }
};

// The scenes in three shares.
class SceneCancelledLoadFirstTest : public SceneCancelledLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelledLoadTellsNoFailure_data() { addSceneRows(0, 3); }
};

class SceneCancelledLoadSecondTest : public SceneCancelledLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelledLoadTellsNoFailure_data() { addSceneRows(1, 3); }
};

class SceneCancelledLoadThirdTest : public SceneCancelledLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void cancelledLoadTellsNoFailure_data() { addSceneRows(2, 3); }
};

NW_TEST(SceneCancelledLoadFirstTest)
NW_TEST(SceneCancelledLoadSecondTest)
NW_TEST(SceneCancelledLoadThirdTest)

} // namespace SceneCancelledLoad

#include "SceneCancelledLoadTest.moc"
