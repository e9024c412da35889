#include "net/ShownFor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
using Scope = ShownFor::Scope;

// A page showing what it read for a choice, which counts what it empties and asks.
class ChoicePage final : public ViewController {
public:
    explicit ChoicePage(Scope scope) {
        new ShownFor(
            this, scope, [this] { ++emptied; }, [this] { ++asked; });
    }
    int emptied = 0;
    int asked = 0;
};

void logIn(const QString& userId) {
    UserInfoHelper::share()->saveUserInfoWith(
        {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), userId}}}});
}

void chooseVillage(const QString& villageId) {
    UserInfoHelper::share()->saveSelectVillageDic({{QStringLiteral("vid"), villageId}});
}

enum class Change { Village, AccountKeepingTheVillage, None };
} // namespace
Q_DECLARE_METATYPE(Scope)
Q_DECLARE_METATYPE(Change)

// Emptying and asking again are one step: at a change of what a page shows its rows for, they go at
// once, and the page asks for the new choice at once in front, or as it shows again when another
// page covers it; a change its scope does not hold (a login that keeps the village, for the
// village's own rows) changes nothing.
class ShownForTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        logIn(QStringLiteral("88"));
        chooseVillage(QStringLiteral("101"));
    }

    void emptiesAtOnceAndAsksWhenShown_data() {
        QTest::addColumn<Scope>("scope");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<bool>("follows");
        QTest::newRow("village, in front") << Scope::Village << Change::Village << false << true;
        QTest::newRow("village, covered") << Scope::Village << Change::Village << true << true;
        QTest::newRow("the village's own, covered") << Scope::VillageOnly << Change::Village << true << true;
        QTest::newRow("account's village, a login keeping it")
            << Scope::Village << Change::AccountKeepingTheVillage << true << true;
        QTest::newRow("the village's own, a login keeping it")
            << Scope::VillageOnly << Change::AccountKeepingTheVillage << false << false;
        QTest::newRow("the account's, another village")
            << Scope::Account << Change::Village << false << false;
        QTest::newRow("no change") << Scope::Village << Change::None << true << false;
    }
    void emptiesAtOnceAndAsksWhenShown() {
        QFETCH(Scope, scope);
        QFETCH(Change, change);
        QFETCH(bool, covered);
        QFETCH(bool, follows);
        Window window;
        auto* page = new ChoicePage(scope);
        auto* nav = new NavigationController(page);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        if (covered) nav->pushViewController(new ViewController, false);

        NotificationCenter* center = NotificationCenter::defaultCenter();
        if (change == Change::Village) {
            chooseVillage(QStringLiteral("102"));
            center->post(NotificationNames::ChangeCommunity);
        } else if (change == Change::AccountKeepingTheVillage) {
            logIn(QStringLiteral("89"));
            center->post(NotificationNames::LoginOk);
        } else {
            center->post(NotificationNames::ChangeCommunity);
        }
        QCOMPARE(page->emptied, follows ? 1 : 0);
        QCOMPARE(page->asked, follows && !covered ? 1 : 0);

        if (covered) nav->popViewControllerAnimated(false);
        QCOMPARE(page->emptied, follows ? 1 : 0);
        QCOMPARE(page->asked, follows ? 1 : 0);
        // Shown again later, with nothing changed since: nothing more.
        nav->pushViewController(new ViewController, false);
        nav->popViewControllerAnimated(false);
        QCOMPARE(page->asked, follows ? 1 : 0);
    }

    // A change seen only as the page shows again (no notification came): emptied and asked then; and
    // a choice that comes back while the page is covered is asked for all the same.
    void aChangeSeenAsThePageShows() {
        Window window;
        auto* page = new ChoicePage(Scope::Village);
        auto* nav = new NavigationController(page);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        nav->pushViewController(new ViewController, false);
        chooseVillage(QStringLiteral("102"));
        nav->popViewControllerAnimated(false);
        QCOMPARE(page->emptied, 1);
        QCOMPARE(page->asked, 1);

        nav->pushViewController(new ViewController, false);
        chooseVillage(QStringLiteral("103"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        chooseVillage(QStringLiteral("102"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QCOMPARE(page->emptied, 3);
        QCOMPARE(page->asked, 1);
        nav->popViewControllerAnimated(false);
        QCOMPARE(page->asked, 2);
    }

    // A notification it asks again on ("ChangeCommunity" for the village shown, as the home pages
    // have it): nothing emptied, asked once, at once in front or as the page shows again.
    void asksAgainOnANotificationForTheChoiceShown() {
        Window window;
        auto* page = new ViewController;
        int emptied = 0;
        int asked = 0;
        auto* shown = new ShownFor(
            page, Scope::VillageOnly, [&emptied] { ++emptied; }, [&asked] { ++asked; });
        shown->askAgainOn(NotificationNames::ChangeCommunity);
        auto* nav = new NavigationController(page);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        NotificationCenter* center = NotificationCenter::defaultCenter();
        center->post(NotificationNames::ChangeCommunity);
        QCOMPARE(asked, 1);
        center->post(NotificationNames::LoginOk);
        QCOMPARE(asked, 1);
        nav->pushViewController(new ViewController, false);
        center->post(NotificationNames::ChangeCommunity);
        QCOMPARE(asked, 1);
        nav->popViewControllerAnimated(false);
        QCOMPARE(asked, 2);
        // Another village: emptied and asked once, not twice.
        chooseVillage(QStringLiteral("102"));
        center->post(NotificationNames::ChangeCommunity);
        QCOMPARE(emptied, 1);
        QCOMPARE(asked, 3);
    }
};

NW_TEST(ShownForTest)
#include "ShownForTest.moc"
