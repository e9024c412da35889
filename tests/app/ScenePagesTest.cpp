#include "DemoScenes.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QSet>
#include <QTest>
#include <memory>

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace ScenePages {

namespace {

// A class the app's headers declare, with its first base class and its header (below src/).
struct Declared {
    const char* name;
    const char* base;
    const char* header;
};

// Every class the headers under src/ declare, listed at build time from the headers as they are.
const QList<Declared>& declaredClasses() {
    static const QList<Declared> classes{
#include "DeclaredClasses.inc"
    };
    return classes;
}

// The platform's page classes, whose subclasses are the app's pages.
const QStringList kPlatformPages{QStringLiteral("ViewController")};

// Pages that no check reaches, each with why.
struct Unreached {
    const char* page;
    const char* reason;
};
const QList<Unreached> kUnreached{};

// Pages a scene's page makes as it loads and shows within itself (a panel, a picker, a sheet):
// checked where that scene is. The check loads the scene's view and finds the page in it.
struct Embedded {
    const char* page;
    const char* scene;
};
const QList<Embedded> kEmbedded{
    {"LS_Home_JuHuaSuanControllerViewController", "Main/LSViewController"},
    {"logOutAlertViewController", "MainStoryboard/MY_integralMessViewController"},
    {"PVBindHouseChooseViewController", "MainStoryboard/BindingHouseVC"},
};

// The app's page classes: every class outside the platform that comes down from the platform's
// view controller (its table, collection, navigation and tab bar controllers too) and has no
// subclass of its own (a shared base page, such as RequestListPage, is reached through its
// pages), by name.
QStringList leafPageClasses() {
    QHash<QString, QString> baseOf;
    QSet<QString> hasSubclass;
    QHash<QString, QString> headerOf;
    for (const Declared& declared : declaredClasses()) {
        baseOf.insert(QLatin1String(declared.name), QLatin1String(declared.base));
        hasSubclass.insert(QLatin1String(declared.base));
        headerOf.insert(QLatin1String(declared.name), QLatin1String(declared.header));
    }
    const auto isPage = [&baseOf](QString name) {
        for (int depth = 0; depth < 32 && baseOf.contains(name); ++depth) {
            name = baseOf.value(name);
            if (kPlatformPages.contains(name)) return true;
        }
        return false;
    };
    QStringList pages;
    for (auto it = headerOf.cbegin(); it != headerOf.cend(); ++it)
        if (!it.value().startsWith(QLatin1String("platform/")) && !hasSubclass.contains(it.key()) &&
            isPage(it.key()))
            pages << it.key();
    pages.sort();
    return pages;
}

// The classes of the page a scene makes and of the pages it holds (a tab bar's tabs, a navigation
// controller's root).
void collectClasses(const ViewController* page, QSet<QString>& classes) {
    classes.insert(QString::fromLatin1(page->metaObject()->className()));
    for (const ViewController* child : page->childViewControllers())
        collectClasses(child, classes);
}

} // namespace

// The checks over every scene see a page only as a scene: a page class that no registered scene
// makes and no entry of the opener table (DemoScenes::openedThrough()) names is one that no check
// reaches. Every page class of the app is one or the other; and the checks' shares hold every
// scene once.
class ScenePagesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        ShellTest::registerScenes();
    }

    // The list is read from the headers: it holds the pages it must (one registered, one made
    // directly, one made by a scene's factory, a shared base page's page) and the base pages.
    void theHeadersAreRead() {
        const QStringList pages = leafPageClasses();
        for (const char* page :
             {"PVRepairVC", "LA_ContactTubeViewController", "PVNewLoginVC", "PVComplaintViewController"})
            QVERIFY2(pages.contains(QLatin1String(page)), page);
        for (const char* base :
             {"RequestListPage", "PVBaseViewController", "ViewController", "AlertController"})
            QVERIFY2(!pages.contains(QLatin1String(base)), base);
    }

    void everyPageIsReached() {
        QSet<QString> reached;
        for (const SceneName& scene : Storyboard::registeredScenes()) {
            const std::unique_ptr<ViewController> page(Storyboard::instantiate(scene));
            QVERIFY2(page, qPrintable(DemoScenes::sceneName(scene)));
            collectClasses(page.get(), reached);
        }
        for (const Embedded& embedded : kEmbedded) {
            const SceneName scene = DemoScenes::sceneOf(QLatin1String(embedded.scene));
            const std::unique_ptr<ViewController> page(Storyboard::instantiate(scene));
            QVERIFY2(page, embedded.scene);
            page->view();
            bool found = false;
            for (const QObject* made : page->findChildren<QObject*>())
                found =
                    found || QLatin1String(made->metaObject()->className()) == QLatin1String(embedded.page);
            QVERIFY2(found, qPrintable(QStringLiteral("%1 holds no %2").arg(embedded.scene, embedded.page)));
            reached.insert(QLatin1String(embedded.page));
        }
        QSet<QString> named;
        for (const DemoScenes::OpenedThrough& through : DemoScenes::openedThrough())
            if (through.page) named.insert(QLatin1String(through.page));
        const QStringList pages = leafPageClasses();
        // The opener table names pages that exist.
        for (const QString& page : std::as_const(named))
            QVERIFY2(pages.contains(page), qPrintable(page + QStringLiteral(" is no page class of the app")));
        QStringList unreached;
        for (const QString& page : pages) {
            const bool listed =
                std::any_of(kUnreached.begin(), kUnreached.end(),
                            [&page](const Unreached& u) { return page == QLatin1String(u.page); });
            if (!reached.contains(page) && !named.contains(page) && !listed) unreached << page;
        }
        QVERIFY2(unreached.isEmpty(),
                 qPrintable(QStringLiteral("%1 page classes neither a scene nor in the opener table: %2")
                                .arg(unreached.size())
                                .arg(unreached.join(QStringLiteral(", ")))));
        // A page listed as unreached that a check reaches now leaves the list.
        for (const Unreached& u : kUnreached)
            QVERIFY2(!reached.contains(QLatin1String(u.page)) && !named.contains(QLatin1String(u.page)),
                     u.page);
    }

    // However many shares a check splits the scenes into, they hold every scene once, in order,
    // and differ in size by one at most.
    void sharesHoldEveryScene_data() {
        QTest::addColumn<int>("parts");
        for (int parts : {1, 2, 3, 4, 6, 17})
            QTest::newRow(qPrintable(QString::number(parts))) << parts;
    }
    void sharesHoldEveryScene() {
        QFETCH(int, parts);
        const QStringList scenes = DemoScenes::checkedScenes();
        QVERIFY(scenes.size() > parts);
        QStringList joined;
        qsizetype smallest = scenes.size();
        qsizetype largest = 0;
        for (int part = 0; part < parts; ++part) {
            const QStringList share = DemoScenes::shareOf(scenes, part, parts);
            joined << share;
            smallest = std::min(smallest, share.size());
            largest = std::max(largest, share.size());
        }
        QCOMPARE(joined, scenes);
        QVERIFY(largest - smallest <= 1);
    }

    // The scenes walked are those of every storyboard the app registers, and the pages of the
    // opener table.
    void everyStoryboardIsWalked() {
        const QStringList scenes = DemoScenes::checkedScenes();
        for (const SceneName& scene : Storyboard::registeredScenes())
            QVERIFY2(scenes.contains(DemoScenes::sceneName(scene)), qPrintable(DemoScenes::sceneName(scene)));
        for (const DemoScenes::OpenedThrough& through : DemoScenes::openedThrough())
            if (through.page) QVERIFY2(scenes.contains(QString::fromUtf8(through.scene)), through.scene);
    }
};

NW_TEST(ScenePagesTest)

} // namespace ScenePages

#include "ScenePagesTest.moc"
