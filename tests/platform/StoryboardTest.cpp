/*
 * Exercises the making of pages and views by name. Scenes and a nib are registered once, as
 * functions that build them; the tests then ask for them and check that each result is new, marked
 * as decoded and awoken once, also when it sits inside a container. A hook set before each test
 * counts its visits in a property of the widget, which tells decoded widgets from those made in
 * code. Registrations outlive the reset between tests, while the hook is set and removed around
 * each one.
 */
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Nib.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
// A scene whose loadView() builds what the storyboard would decode (a label and a button) and
// whose viewDidLoad() adds a label in code.
class ScenePage final : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
    // A count and not a flag, so that a page woken twice is noticed.
    int awoken = 0;
    // These stay null until the view is loaded, and become null again when the view takes its
    // widgets with it.
    QPointer<QLabel> decodedLabel;
    QPointer<QPushButton> decodedButton;
    QPointer<QLabel> codeLabel;

    void awakeFromNib() override { ++awoken; }

protected:
    // The label and the button are in the tree when this returns, so the hook can find them there;
    // the label that viewDidLoad() adds comes too late for it.
    void loadView() override {
        auto* root = new QWidget;
        decodedLabel = new QLabel(QStringLiteral("手机号"), root);
        decodedButton = new QPushButton(QStringLiteral("登录"), root);
        setView(root);
    }
    void viewDidLoad() override { codeLabel = new QLabel(QStringLiteral("made in code"), view()); }
};

// Marks what the hook touched.
void markHooked(QWidget* widget) {
    // A property that was never set reads as 0, so the first visit gives 1 and a second one would
    // give 2. The tests compare with exactly 1 to catch a widget visited twice.
    widget->setProperty("hooked", widget->property("hooked").toInt() + 1);
}
int hooked(const QWidget* widget) {
    return widget->property("hooked").toInt();
}

// The prefix this name shares with the other board and the nib lets the listing test leave out
// scenes registered elsewhere.
const QString kBoard = QStringLiteral("StoryboardTestBoard");

// Registered once for the process, as a folder's registration function does.
void registerTestScenes() {
    Storyboard::registerSceneClass<ScenePage>(kBoard, QStringLiteral("Scene"));
    // The final true makes this the scene that instantiateInitialViewController() gives.
    Storyboard::registerScene(
        kBoard, QStringLiteral("Tabs"),
        [] {
            // The inner pages are made with plain new and not by their identifiers. The tests
            // still expect them to be decoded and awoken, so making the scene has to reach through
            // the tabs and their stacks.
            auto* tabs = new TabBarController;
            tabs->setViewControllers(
                {new NavigationController(new ScenePage), new NavigationController(new ScenePage)});
            return static_cast<ViewController*>(tabs);
        },
        true);
    // A scene that embeds another scene's page, made by its identifier.
    Storyboard::registerScene(kBoard, QStringLiteral("NavOfScene"), [] {
        // The inner page goes through instantiate() by itself and is already awoken when the outer
        // scene is finished. This is the case where it could be woken a second time.
        return new NavigationController(Storyboard::instantiate(kBoard, QStringLiteral("Scene")));
    });
    Nib::registerNib(QStringLiteral("StoryboardTestNib"), [] {
        auto* view = new QWidget;
        new QLabel(QStringLiteral("提示"), view);
        auto* button = new QPushButton(QStringLiteral("重新加载"), view);
        button->setObjectName(QStringLiteral("reloadBtn"));
        return view;
    });
}
} // namespace

class StoryboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(), so the registrations must survive every freshState()
    // that follows.
    void initTestCase() { registerTestScenes(); }
    void init() {
        TestSupport::freshState();
        Storyboard::setDecodedWidgetHook(markHooked);
    }
    // The hook is shared by the whole process. Qt Test calls cleanup() also after a failed test,
    // so the hook does not stay behind for other test classes.
    void cleanup() { Storyboard::setDecodedWidgetHook({}); }

    void knownSceneMakesANewPageEachTime() {
        Storyboard* board = Storyboard::storyboardWithName(kBoard);
        // Asking twice for a name gives the same storyboard object, whereas asking twice for a
        // scene gives two pages.
        QCOMPARE(board, Storyboard::storyboardWithName(kBoard));
        QCOMPARE(board->name(), kBoard);
        // The caller owns the page it gets, so the tests hold it in a unique_ptr.
        std::unique_ptr<ViewController> first(
            board->instantiateViewControllerWithIdentifier(QStringLiteral("Scene")));
        std::unique_ptr<ViewController> second(Storyboard::instantiate(kBoard, QStringLiteral("Scene")));
        auto* page = qobject_cast<ScenePage*>(first.get());
        QVERIFY(page);
        QVERIFY(qobject_cast<ScenePage*>(second.get()));
        QVERIFY(first != second);
        QVERIFY(page->isDecodedFromStoryboard());
        QCOMPARE(page->awoken, 1);
    }

    void unknownNamesGiveNothing_data() {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("logged");
        QTest::newRow("unknown identifier") << kBoard << "NoSuchScene"
                                            << "no scene \"NoSuchScene\"";
        QTest::newRow("unknown storyboard") << "NoSuchBoard"
                                            << "LoginNavi"
                                            << "no storyboard named \"NoSuchBoard\"";
    }
    void unknownNamesGiveNothing() {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        QFETCH(QString, logged);
        // Has to come before the call that logs. It also makes the test fail if the message never
        // arrives, and the escaping keeps the expected text from being read as a pattern.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QRegularExpression::escape(logged)));
        QCOMPARE(Storyboard::instantiate(storyboard, identifier), nullptr);
    }

    // The listing holds each registered scene once (registering again replaces it), sorted by
    // storyboard and identifier.
    void registeredScenesAreListedOnceInOrder() {
        // "Scene" was registered in initTestCase() already, so a listing that kept both entries
        // would show it twice.
        Storyboard::registerSceneClass<ScenePage>(kBoard, QStringLiteral("Scene"));
        Storyboard::registerSceneClass<ScenePage>(QStringLiteral("StoryboardTestAardvark"),
                                                  QStringLiteral("Zebra"));
        QStringList listed;
        for (const SceneName& scene : Storyboard::registeredScenes())
            if (scene.storyboard.startsWith(QLatin1String("StoryboardTest")))
                listed << scene.storyboard + QLatin1Char('/') + scene.identifier;
        // The Aardvark board was registered last and still comes first, as the listing is sorted
        // by storyboard name and then by identifier.
        QCOMPARE(listed, QStringList({"StoryboardTestAardvark/Zebra", kBoard + "/NavOfScene",
                                      kBoard + "/Scene", kBoard + "/Tabs"}));
    }

    void initialSceneAndEmbeddedPages() {
        std::unique_ptr<ViewController> made(
            Storyboard::storyboardWithName(kBoard)->instantiateInitialViewController());
        auto* tabs = qobject_cast<TabBarController*>(made.get());
        QVERIFY(tabs);
        QCOMPARE(tabs->viewControllers().size(), 2);
        // The second tab is looked at, so treating only the first page as decoded would not be
        // enough.
        auto* nav = qobject_cast<NavigationController*>(tabs->viewControllers().at(1));
        QVERIFY(nav && nav->isDecodedFromStoryboard());
        auto* root = qobject_cast<ScenePage*>(nav->topViewController());
        QVERIFY(root && root->isDecodedFromStoryboard());
        QCOMPARE(root->awoken, 1);

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("has no initial scene")));
        // An unknown name still gives a storyboard object to call; the failure shows only when a
        // scene is asked of it, as a message and a null page.
        QCOMPARE(
            Storyboard::storyboardWithName(QStringLiteral("NoSuchBoard"))->instantiateInitialViewController(),
            nullptr);
    }

    void embeddedSceneWakesOnce() {
        std::unique_ptr<ViewController> made(Storyboard::instantiate(kBoard, QStringLiteral("NavOfScene")));
        auto* nav = qobject_cast<NavigationController*>(made.get());
        QVERIFY(nav && nav->isDecodedFromStoryboard());
        auto* root = qobject_cast<ScenePage*>(nav->topViewController());
        QVERIFY(root && root->isDecodedFromStoryboard());
        QCOMPARE(root->awoken, 1);
    }

    void hookRunsOverDecodedLabelsAndButtonsOnly() {
        std::unique_ptr<ViewController> made(Storyboard::instantiate(kBoard, QStringLiteral("Scene")));
        auto* page = static_cast<ScenePage*>(made.get());
        // Making the page does not build its view. This call does, and fills the label and button
        // pointers read below.
        page->loadViewIfNeeded();
        QCOMPARE(hooked(page->decodedLabel), 1);
        QCOMPARE(hooked(page->decodedButton), 1);
        QCOMPARE(hooked(page->codeLabel), 0); // made in viewDidLoad, after decoding
        QCOMPARE(hooked(page->view()), 0);    // a plain widget is not a label or a button

        // It runs the same loadView(), so the zero counts show that the hook depends on how the
        // page was made and not on the code that builds its view.
        ScenePage inCode; // the same page made in code is not decoded
        inCode.loadViewIfNeeded();
        QCOMPARE(hooked(inCode.decodedLabel), 0);
        QCOMPARE(hooked(inCode.decodedButton), 0);
    }

    void nibsByName() {
        std::unique_ptr<QWidget> view(Nib::load(QStringLiteral("StoryboardTestNib")));
        QVERIFY(view);
        auto* reload = view->findChild<QPushButton*>(QStringLiteral("reloadBtn"));
        QVERIFY(reload);
        // A nib is a bare view with no later loading step, so the hook has already run when load()
        // returns.
        QCOMPARE(hooked(reload), 1);
        // The nib has a single label, so a search by type alone is enough.
        QCOMPARE(hooked(view->findChild<QLabel*>()), 1);
        std::unique_ptr<QWidget> again(Nib::load(QStringLiteral("StoryboardTestNib")));
        QVERIFY(again && again.get() != view.get());

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("no nib named \"Missing\"")));
        QCOMPARE(Nib::load(QStringLiteral("Missing")), nullptr);
    }
};

NW_TEST(StoryboardTest)
#include "StoryboardTest.moc"
