#include "SceneWalk.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace SceneWaitEnd {

using namespace SceneWalk;

namespace {

// The servers' answers come this late (real milliseconds): after every wait of this check.
constexpr int kSlowMs = 120000;
// The app's time a page has to put its busy indicator up once its first load began.
constexpr double kIndicatorSeconds = 1.0;
// The app's time the check runs at; the busy indicator's fade, which a finger meets, at 1.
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

// The busy indicator's 取消 button on the window, while it shows.
QAbstractButton* cancelButton(QWidget* window) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(QStringLiteral("ProgressHUDCancel")))
        if (button->isVisible()) return button;
    return nullptr;
}

} // namespace

// Every registered scene opened over the home tab as demo, its first load's busy indicator up:
// - 取消 on it tells no failure: no text of a failure shows on the window that did not show
//   before (a cancel is no failure; the page may offer its reload button);
// - as the answers come and the indicator fades out, a tap (and a double tap) on its 取消 reaches
//   nothing beneath: no page opens over the scene, no alert asks, nothing changes in the world.
// The test classes below share the scenes out so that each stays short.
class SceneWaitEndCheck : public QObject {
    Q_OBJECT
protected:
    static void addSceneRows(int part, int parts) { DemoScenes::addSceneRows(part, parts); }

private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        QVERIFY(app()->delegate);
    }

    void waitEnds() {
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

        // Again, the answers held; they come, and a finger meets the fading box's 取消.
        launched->reset();
        launched->setAnswerDelay(0);
        QVERIFY(launched->open(scene, [launched] { launched->holdAnswers(true); }));
        QVERIFY2(runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs),
                 "the scene did not come in again");
        runQueuedWork();
        QVERIFY2(cancellableWait(kIndicatorSeconds), "no busy indicator the second time");
        QAbstractButton* cancel = cancelButton(window);
        QVERIFY2(cancel, "no 取消 on the busy indicator");
        const QPoint onCancel = cancel->mapTo(window, cancel->rect().center());
        ViewController* front = pageInFront(window);
        DemoScenes::WorldRecord world(launched->sandbox);
        world.mark();
        // The fade as long as a finger surely meets it with each of its taps (checked after them).
        Timer::setRate(0.1);
        bool tapped = false;
        bool fadingWhenTapped = false;
        QObject tapper;
        QElapsedTimer sinceFade;
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &tapper, [&] {
            if (tapped || ProgressHUD::kind() == ProgressHUD::Kind::Busy) return;
            tapped = true;
            sinceFade.start();
            QTimer::singleShot(0, &tapper, [&] {
                QWidget* box = window->findChild<QWidget*>(QStringLiteral("ProgressHUD"));
                fadingWhenTapped = box && box->isVisible();
                QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onCancel);
                QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, onCancel);
                fadingWhenTapped = fadingWhenTapped && box && box->isVisible();
                qInfo("the box %s, %lld ms after it began to fade", fadingWhenTapped ? "faded" : "had gone",
                      qint64(sinceFade.elapsed()));
            });
        });
        launched->holdAnswers(false);
        launched->releaseHeld();
        QVERIFY2(runUntil([&tapped] { return tapped; }, kSettleMs), "the busy indicator did not go");
        runQueuedWork();
        QVERIFY2(fadingWhenTapped, "the busy indicator was gone before the finger came");
        Timer::setRate(kRate);
        QVERIFY2(launched->settle().isEmpty(), "the scene did not settle after the tap");
        QStringList reached;
        if (pageInFront(window) != front)
            reached << QStringLiteral("a page opened: ") +
                           QLatin1String(pageInFront(window) ? pageInFront(window)->metaObject()->className()
                                                             : "none");
        if (!AlertController::visibleAlerts().isEmpty()) reached << QStringLiteral("an alert asked");
        for (const QString& change : world.changesSinceMark())
            reached << QStringLiteral("sent ") + change;
        QVERIFY2(reached.isEmpty(),
                 qPrintable(QStringLiteral("a tap on the fading 取消 reached beneath: ") + reached.join(u';')));
    }

    void cleanupTestCase() { app()->reset(); }
};

// The scenes in three shares.
class SceneWaitEndFirstTest : public SceneWaitEndCheck {
    Q_OBJECT
private Q_SLOTS:
    void waitEnds_data() { addSceneRows(0, 3); }
};

class SceneWaitEndSecondTest : public SceneWaitEndCheck {
    Q_OBJECT
private Q_SLOTS:
    void waitEnds_data() { addSceneRows(1, 3); }
};

class SceneWaitEndThirdTest : public SceneWaitEndCheck {
    Q_OBJECT
private Q_SLOTS:
    void waitEnds_data() { addSceneRows(2, 3); }
};

NW_TEST(SceneWaitEndFirstTest)
NW_TEST(SceneWaitEndSecondTest)
NW_TEST(SceneWaitEndThirdTest)

} // namespace SceneWaitEnd

#include "SceneWaitEndTest.moc"
