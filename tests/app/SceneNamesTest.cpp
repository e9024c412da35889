#include "account/AccountScenes.h"
#include "app/AppScenes.h"
#include "components/ComponentsScenes.h"
#include "door/DoorScenes.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/home/MallHomeScenes.h"
#include "mall/member/MallMemberScenes.h"
#include "mall/order/MallOrderScenes.h"
#include "platform/ui/navigation/Storyboard.h"
#include "property/PropertyScenes.h"
#include "shell/ShellScenes.h"
#include "smarthome/devices/SmartHomeDeviceScenes.h"
#include "smarthome/pages/SmartHomePagesScenes.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

#include <QHash>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(QList<SceneName>)

namespace {
QString nameOf(const SceneName& scene) {
    return scene.storyboard + u'/' + scene.identifier;
}

// Every scene name the folders declare, by the header that declares it. Pages open scenes and
// segues lead to them only by these names.
QList<std::pair<const char*, QList<SceneName>>> declaredNames() {
    return {{"SharedScenes", SharedScenes::all()},
            {"ShellScenes", ShellScenes::all()},
            {"ComponentsScenes", ComponentsScenes::all()},
            {"DoorScenes", DoorScenes::all()},
            {"AccountScenes", AccountScenes::all()},
            {"PropertyScenes", PropertyScenes::all()},
            {"SmartHomeLinkScenes", SmartHomeLinkScenes::all()},
            {"SmartHomePagesScenes", SmartHomePagesScenes::all()},
            {"SmartHomeDeviceScenes", SmartHomeDeviceScenes::all()},
            {"MallMemberScenes", MallMemberScenes::all()},
            {"MallOrderScenes", MallOrderScenes::all()},
            {"MallCatalogScenes", MallCatalogScenes::all()},
            {"MallHomeScenes", MallHomeScenes::all()}};
}
} // namespace

// A misspelt scene name compiles and only shows "该功能暂未开放，敬请期待" when the resident taps:
// every name declared anywhere must be a scene of the full app, and be declared only once.
class SceneNamesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAllScenes(); }

    void everyDeclaredNameIsAScene_data() {
        QTest::addColumn<QList<SceneName>>("names");
        for (const auto& [header, names] : declaredNames())
            QTest::newRow(header) << names;
    }
    void everyDeclaredNameIsAScene() {
        QFETCH(QList<SceneName>, names);
        QVERIFY(!names.isEmpty());
        QStringList missing;
        for (const SceneName& scene : names)
            if (!Storyboard::hasScene(scene)) missing << nameOf(scene);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not registered: ") + missing.join(u", ")));
        // The check tells a registered name from a misspelt one.
        const SceneName misspelt{names.first().storyboard, names.first().identifier + u'x'};
        QVERIFY(!Storyboard::hasScene(misspelt));
    }

    // Two constants for one scene would be two owners of its name.
    void everySceneIsNamedOnce() {
        QHash<QString, QString> declaredIn;
        QStringList twice;
        for (const auto& [header, names] : declaredNames()) {
            for (const SceneName& scene : names) {
                const QString name = nameOf(scene);
                if (declaredIn.contains(name))
                    twice << QStringLiteral("%1 in %2 and %3")
                                 .arg(name, declaredIn.value(name), QLatin1String(header));
                else
                    declaredIn.insert(name, QLatin1String(header));
            }
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(u'\n')));
    }

    // The folders register their scenes by the same constants, so a scene of the app that no
    // header's list holds is a constant left out of its list (and not checked above).
    void everySceneOfTheAppIsListed() {
        QSet<QString> declared;
        for (const auto& [header, names] : declaredNames())
            for (const SceneName& scene : names)
                declared.insert(nameOf(scene));
        QStringList unlisted;
        for (const SceneName& scene : Storyboard::registeredScenes())
            if (!declared.contains(nameOf(scene))) unlisted << nameOf(scene);
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("in no list: ") + unlisted.join(u", ")));
    }
};

NW_TEST(SceneNamesTest)
#include "SceneNamesTest.moc"
