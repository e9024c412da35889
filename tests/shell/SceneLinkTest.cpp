#include "shell/SceneLink.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "support/TestSupport.h"

#include <QTest>
#include <memory>

// Opening a page by scene name: a scene of this build gives its page, one that is not built yet
// tells the resident so.
class SceneLinkTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void aSceneNotBuiltIsTold() {
        Storyboard::registerScene(QStringLiteral("SceneLinkTest"), QStringLiteral("Built"), [] {
            auto* page = new ViewController;
            page->setTitle(QStringLiteral("built"));
            return page;
        });
        const std::unique_ptr<ViewController> built(
            SceneLink::instantiate({QStringLiteral("SceneLinkTest"), QStringLiteral("Built")}));
        QVERIFY(built);
        QCOMPARE(built->title(), QStringLiteral("built"));
        QVERIFY(!ProgressHUD::isVisible());

        QVERIFY(!SceneLink::instantiate({QStringLiteral("SceneLinkTest"), QStringLiteral("NotBuilt")}));
        QCOMPARE(ProgressHUD::status(), SceneLink::kNotAvailable);
        QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
    }
};

NW_TEST(SceneLinkTest)
#include "SceneLinkTest.moc"
