#include "platform/ui/navigation/EmbedSegue.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "platform/ui/navigation/ViewController.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// A child page that notes what it had been given when its view loaded.
class ChildPage final : public ViewController {
public:
    QString given;
    QString seenAtLoad;

protected:
    void viewDidLoad() override { seenAtLoad = given; }
};

// A page that fills in its segues' destinations.
class SourcePage final : public ViewController, public StoryboardSegue::Source {
public:
    QStringList prepared;
    void prepareForSegue(StoryboardSegue& segue, QObject*) override {
        prepared << segue.identifier();
        if (auto* child = dynamic_cast<ChildPage*>(segue.destinationViewController())) child->given = "m101";
    }
};
} // namespace

// A child page embedded in a container: made from its scene, filled in by the source before its
// view loads, and filling the container.
class EmbedSegueTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Storyboard::registerScene("EmbedTest", "Child", [] { return new ChildPage; });
        StoryboardSegue::registerSegue("toChild", "EmbedTest", "Child");
    }
    void init() { TestSupport::freshState(); }

    void preparedBeforeItLoads() {
        SourcePage source;
        auto* container = new QWidget(source.view());
        container->setGeometry(0, 40, 320, 400);
        auto* child = dynamic_cast<ChildPage*>(EmbedSegue::embed(&source, "toChild", container));
        QVERIFY(child);
        QCOMPARE(source.prepared, QStringList{"toChild"});
        QCOMPARE(child->seenAtLoad, QStringLiteral("m101"));
        QCOMPARE(child->parentViewController(), &source);
        QCOMPARE(child->view()->parentWidget(), container);
        QCOMPARE(child->view()->geometry(), container->rect());
    }

    void unknownSegueEmbedsNothing() {
        SourcePage source;
        auto* container = new QWidget(source.view());
        QVERIFY(!EmbedSegue::embed(&source, "toNowhere", container));
        QVERIFY(!EmbedSegue::embed(&source, "toChild", nullptr));
        QVERIFY(source.prepared.isEmpty());
        QVERIFY(source.childViewControllers().isEmpty());
    }
};

NW_TEST(EmbedSegueTest)
#include "EmbedSegueTest.moc"
