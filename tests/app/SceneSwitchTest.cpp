#include "SceneWalk.h"
#include "account/PVUserInfoTVC.h"
#include "platform/ui/controls/AlertController.h"
#include "shell/PVAppDelegate.h"
#include "store/CurrentHouse.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace SceneSwitch {

using namespace SceneWalk;

namespace {

// The village the check changes to: one of the estate's villages that the demo account has no
// house in, whose mall differs from 栖木花园's.
const QVariantMap kOtherVillage{{QStringLiteral("vid"), QStringLiteral("102")},
                                {QStringLiteral("des"), QStringLiteral("竹溪苑")}};
// The account the check changes to: demo's family in the same house, with a wallet, a cart and
// messages of its own.
const QString kOtherAccount = QStringLiteral("family");
const QString kDemo = QStringLiteral("13800000001");

enum class Change { Village, Account };

// Scenes this check cannot walk, with the reason.
struct LeftOut {
    const char* scene;
    const char* reason;
};
const QList<LeftOut> kLeftOut{
    {"Main/TableBar", "the tab bar itself: its tabs' roots are walked as scenes of their own"},
    {"MainStoryboard/LoginNavi", "the login pages, presented over the tab bar: nothing is pushed over them"},
    {"MainStoryboard/LSAdViewController",
     "a web page: it loads from the web server, which this check does not hold"},
};

// Scenes opened for one record or one village that rightly keep showing it after the change:
// what they show then is no datum of another choice. Each with what it was opened for.
struct OpenedFor {
    const char* scene;
    Change change;
    QString reason;
};
const QList<OpenedFor> kShowWhatTheyWereOpenedFor{
    {"MainStoryboard/BindingHouseVC", Change::Village,
     QStringLiteral("the bind form names the village it binds in (its name row, its structure and its "
                    "request are that village's, read as it opened): no datum of another choice")},
    {"MainStoryboard/PVSendBindingHouseVC", Change::Village,
     QStringLiteral("the owner-verification form names the village it asks in (its name row, its "
                    "structure and its request are that village's, read as it opened): no datum of "
                    "another choice")},
    {"MainStoryboard/LSShoppingOrderController", Change::Village,
     QStringLiteral("the detail of the one order it was opened for, read by its id for the account: "
                    "the order is the same whichever village is chosen (the page opened afresh in the "
                    "other village reaches that village's first order): no datum of another choice")},
};

// Places whose text moves by itself, not with the choice: a text there is no datum of a village
// or an account (the sale's countdown: its digits are the time left, which a second read of the
// same choice shows otherwise).
const QStringList kMovingTexts{QStringLiteral("cellCountView")};

// What the page shows as text, each text with where it lies (the widget's class and object name
// chain under the page's view), so that a text is told apart by its place.
QSet<QString> textsShown(ViewController* page) {
    QSet<QString> texts;
    QWidget* view = page ? page->view() : nullptr;
    if (!view) return texts;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(view)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            text = line->text();
        else if (auto* edit = qobject_cast<QTextEdit*>(widget))
            text = edit->toPlainText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            text = plain->toPlainText();
        text = text.trimmed();
        if (text.isEmpty()) continue;
        QStringList place;
        for (QWidget* at = widget; at && at != view; at = at->parentWidget())
            if (!at->objectName().isEmpty()) place.prepend(at->objectName());
        if (std::any_of(kMovingTexts.cbegin(), kMovingTexts.cend(),
                        [&place](const QString& moving) { return place.contains(moving); }))
            continue;
        texts.insert(QString::fromLatin1(widget->metaObject()->className()) + u'#' + place.join(u'/') +
                     QStringLiteral(": ") + text);
    }
    return texts;
}

// The places of texts shown (the widget's class and object name chain), without the texts.
QSet<QString> placesOf(const QSet<QString>& texts) {
    QSet<QString> places;
    for (const QString& text : texts)
        places.insert(text.section(QStringLiteral(": "), 0, 0));
    return places;
}

// What the app keeps in its settings now.
QVariantMap stored() {
    return UserDefaults::standardUserDefaults()->dictionaryRepresentation();
}

// The settings that hold now what they held for the old choice, where the new choice has another
// value.
QStringList storedOfBefore(const QVariantMap& now, const QVariantMap& before, const QVariantMap& after) {
    QStringList keys;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (now.value(it.key()) == it.value() && after.value(it.key()) != it.value())
            keys << QStringLiteral("%1 = %2").arg(it.key(), it.value().toString().left(40));
    return keys;
}

// Every request under way on the servers' clients now.
QList<QPointer<HttpTask>> tasksUnderWay(const LaunchedApp* launched) {
    QList<QPointer<HttpTask>> tasks;
    for (const QPointer<HttpClient>& client : launched->clients->waiting())
        if (client)
            for (HttpTask* task : client->tasks())
                tasks << task;
    return tasks;
}

} // namespace

// Every scene opened over the home tab as demo in 栖木花园 (a page that no storyboard makes,
// through its opener), the answers to its first requests held back; a page pushed over it; the village
// changed as the village picker changes it (or, in the second pass, the account as 切换账号 and the login
// change it, a login that keeps the village); the page shown again and the new choice's answers let come
// first, then the held answers of the old one. The page then shows no text that it shows for the old choice
// but not for the new one (each opened afresh for reference). Then once more with its first answers shown
// (with what embedded panels show): shown again after the change, the new choice's answers held, it shows
// nothing of the old choice's, and once they come, what it shows for the new one. The test classes below
// share the scenes out so that each stays short.
class SceneSwitchCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(50);
        LaunchTest::setAppVersion(QStringLiteral("3.0.2"));
        QVERIFY(launchedOnce()->delegate);
        m_village = UserInfoHelper::share()->getSelectVillageInfo();
    }

    void anotherVillage() { check(Change::Village); }
    void anotherAccount() { check(Change::Account); }

    void cleanupTestCase() { launchedOnce()->reset(); }

protected:
    // The rows: the `part`th of `parts` shares of the scenes, the pages reached through their
    // opener with them.
    static void addRows(int part, int parts) { DemoScenes::addSceneRows(part, parts); }

private:
    QVariantMap m_village;

    void check(Change change) {
        QFETCH(QString, scene);
        for (const LeftOut& left : kLeftOut)
            if (scene == QLatin1String(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return;
            }
        LaunchedApp* launched = launchedOnce();
        const auto done = qScopeGuard([this, launched] { backToDemo(launched); });

        // For reference: what the scene shows for the old choice and for the new one.
        bool opened = false;
        QString classBefore;
        QString classAfter;
        const QSet<QString> before = shownAfresh(launched, scene, &opened, nullptr, &classBefore);
        if (!opened) return;
        const QVariantMap storedBefore = stored();
        makeChange(launched, change);
        // A page that the other account cannot reach (its opener lists no such record for it)
        // shows nothing of the account before: nothing to compare, no fault.
        const QSet<QString> after = shownAfresh(
            launched, scene, &opened,
            change == Change::Account ? "not reachable for the other account: nothing to compare" : nullptr,
            &classAfter);
        if (!opened) return;
        const QVariantMap storedAfter = stored();
        backToDemo(launched);
        // What the new choice shows is the scene's only where its opener reaches the same page then.
        const Shown shown{before - after, classAfter == classBefore ? after : QSet<QString>(), storedBefore,
                          storedAfter};

        QStringList faults;
        const QString held = firstAnswersHeld(launched, scene, change, shown);
        if (!held.isEmpty()) faults << held;
        const QString emptied = firstAnswersShown(launched, scene, change, shown);
        if (!emptied.isEmpty()) faults << emptied;
        if (faults.isEmpty()) return;
        for (const OpenedFor& openedFor : kShowWhatTheyWereOpenedFor)
            if (scene == QLatin1String(openedFor.scene) && openedFor.change == change) {
                qInfo("%s: shows what it was opened for: %s", qPrintable(scene), qPrintable(openedFor.reason));
                return;
            }
        QFAIL(qPrintable(faults.join(QStringLiteral("; "))));
    }

    // What the scene shows for the old choice only and for the new one, and what the app keeps for
    // each.
    struct Shown {
        QSet<QString> onlyBefore;
        QSet<QString> after;
        QVariantMap storedBefore;
        QVariantMap storedAfter;
    };

    // The scene opened with its first answers held, covered while the choice changes; the new
    // choice's answers let come first, then the old ones: no text it shows for the old choice only,
    // no setting with the old choice's value. The fault, or "".
    QString firstAnswersHeld(LaunchedApp* launched, const QString& scene, Change change, const Shown& shown) {
        launched->reset();
        if (!launched->settle().isEmpty()) return QStringLiteral("before the scene, the app did not settle");
        // A page reached through its opener: the opener answered, the page's own answers held.
        qsizetype asked = 0;
        if (!launched->open(scene, [launched, &asked] {
                asked = launched->requestCount();
                launched->holdAnswers(true);
            }))
            return QStringLiteral("the scene did not open");
        if (!runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs))
            return QStringLiteral("the scene did not come in");
        // A page its opener shows once an answer has come (a search's result): that answer let
        // come, and what the page asks then held.
        const DemoScenes::OpenedThrough* through = DemoScenes::openerOf(scene);
        if (through && through->page) {
            const auto inFront = [launched, through] {
                const ViewController* front = pageInFront(launched->window());
                return front &&
                       QLatin1String(through->page) == QLatin1String(front->metaObject()->className()) &&
                       pagesInPlace(launched->window());
            };
            if (!inFront()) {
                launched->holdAnswers(false);
                launched->releaseHeld();
                if (!runUntil(inFront, kSettleMs))
                    return QStringLiteral("the opener did not show the scene's page");
                asked = launched->requestCount();
                launched->holdAnswers(true);
            }
        }
        ViewController* page = pageInFront(launched->window());
        NavigationController* navigation = page ? page->navigationController() : nullptr;
        if (!navigation || navigation->topViewController() != page) {
            qInfo("%s: on no navigation stack: nothing is pushed over it", qPrintable(scene));
            return {};
        }
        runQueuedWork();
        QPointer<ViewController> shownPage(page);
        const QString className = QString::fromLatin1(page->metaObject()->className());
        auto* cover = new ViewController;
        navigation->pushViewController(cover, false);
        if (!runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs))
            return QStringLiteral("the covering page did not come in");
        const QList<QPointer<HttpTask>> old = tasksUnderWay(launched);
        const bool heldAny = launched->requestCount() > asked;
        launched->holdAnswers(false);
        makeChange(launched, change);
        navigation->popViewControllerAnimated(false);
        if (!comeBack(launched, shownPage, className)) return QStringLiteral("the scene did not come back");
        // The new choice's answers come first: every request but the held ones ends.
        if (!runUntil(
                [launched, &old] {
                    const QList<QPointer<HttpTask>> now = tasksUnderWay(launched);
                    return std::all_of(now.begin(), now.end(),
                                       [&old](const QPointer<HttpTask>& task) { return old.contains(task); });
                },
                kSettleMs))
            return QStringLiteral("the requests for the new choice did not end");
        runQueuedWork();
        if (!shownPage) {
            qInfo("%s: closed at the change: it shows nothing any more", qPrintable(scene));
            return {};
        }
        const QSet<QString> whileOld = textsShown(shownPage) & shown.onlyBefore;
        // Then the old answers.
        launched->releaseHeld();
        runUntil([launched] { return launched->clients->waiting().isEmpty(); }, kSettleMs);
        for (int turn = 0; turn < 3; ++turn)
            runQueuedWork();
        if (!shownPage) {
            qInfo("%s: closed once the old answers came", qPrintable(scene));
            return {};
        }
        const QSet<QString> leaked = textsShown(shownPage) & shown.onlyBefore;
        QStringList kept = storedOfBefore(stored(), shown.storedBefore, shown.storedAfter);
        // The choice itself is the new one.
        kept.removeIf([](const QString& key) {
            return key.startsWith(UserDefaultsKeys::SelectVillage + u' ') ||
                   key.startsWith(UserDefaultsKeys::UserInfo + u' ');
        });
        if (leaked.isEmpty() && kept.isEmpty()) return {};
        const bool late = heldAny && (leaked - whileOld).size() == leaked.size();
        QStringList texts(leaked.begin(), leaked.end());
        texts.sort();
        kept.sort();
        return QStringLiteral("under another %1, %2, it shows what it shows for the one before: %3; the app "
                              "keeps the old one's: %4")
            .arg(choiceName(change),
                 late ? QStringLiteral("once the old answers came")
                      : QStringLiteral("before the old answers came"),
                 texts.join(QStringLiteral(" | ")), kept.join(QStringLiteral(" | ")));
    }

    // The scene opened with its first answers shown (embedded panels too), covered while the choice
    // changes, the new choice's answers held: shown again, it shows no text it showed only for the
    // old choice (what it showed for it went at the change); once the new answers come, it shows
    // every text it shows afresh for the new choice (it asked for the new choice again, at once or
    // as it showed again; a login that keeps the village refills what it emptied, or keeps it). The
    // fault, or "".
    QString firstAnswersShown(LaunchedApp* launched, const QString& scene, Change change,
                              const Shown& shown) {
        if (shown.onlyBefore.isEmpty() && shown.after.isEmpty()) return {};
        backToDemo(launched);
        bool opened = false;
        shownAfresh(launched, scene, &opened);
        if (!opened) return {};
        ViewController* page = pageInFront(launched->window());
        NavigationController* navigation = page->navigationController();
        QPointer<ViewController> shownPage(page);
        const QString className = QString::fromLatin1(page->metaObject()->className());
        navigation->pushViewController(new ViewController, false);
        if (!runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs))
            return QStringLiteral("the covering page did not come in");
        // The change made (a login answered), then told with the new choice's answers held.
        prepareChange(launched, change);
        launched->holdAnswers(true);
        announceChange(change);
        navigation->popViewControllerAnimated(false);
        if (!comeBack(launched, shownPage, className)) return QStringLiteral("the scene did not come back");
        runQueuedWork();
        if (!shownPage) return {};
        const QSet<QString> stale = textsShown(shownPage) & shown.onlyBefore;
        launched->holdAnswers(false);
        launched->releaseHeld();
        launched->settle();
        for (int turn = 0; turn < 3; ++turn)
            runQueuedWork();
        if (!shownPage) return {};
        // By the places that show a text: a text that moves by itself (a countdown, a carousel's
        // name) is no datum of the choice, a place left empty is.
        const QSet<QString> missing = placesOf(shown.after) - placesOf(textsShown(shownPage));
        QStringList faults;
        if (!stale.isEmpty()) {
            QStringList texts(stale.begin(), stale.end());
            texts.sort();
            faults << QStringLiteral(
                          "shown again under another %1 while its answers are held, it still shows "
                          "what it showed for the one before: %2")
                          .arg(choiceName(change), texts.join(QStringLiteral(" | ")));
        }
        if (!missing.isEmpty()) {
            QStringList texts(missing.begin(), missing.end());
            texts.sort();
            faults << QStringLiteral(
                          "once the answers for another %1 came, it shows nothing where it shows a text "
                          "for it: %2")
                          .arg(choiceName(change), texts.join(QStringLiteral(" | ")));
        }
        return faults.join(QStringLiteral("; "));
    }

    static QString choiceName(Change change) {
        return change == Change::Village ? QStringLiteral("village") : QStringLiteral("account");
    }

    // The scene back in front after the covering page went: a change of account closes the pages
    // pushed on the tabs, and the tab root of the scene's class is what shows on then. False when the
    // pages did not come in place.
    static bool comeBack(LaunchedApp* launched, QPointer<ViewController>& shown, const QString& className) {
        if (!runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs)) return false;
        if (!shown && (shown = tabRootOf(launched, className)))
            return runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs);
        return true;
    }

    // The root of a tab that is a page of the class, brought in front; null when no tab has one.
    static ViewController* tabRootOf(LaunchedApp* launched, const QString& className) {
        LSTabBarViewController* tabs = launched->delegate->tabbarVC();
        const QList<ViewController*> roots = tabs ? tabs->viewControllers() : QList<ViewController*>();
        for (int index = 0; index < roots.size(); ++index) {
            auto* stack = qobject_cast<NavigationController*>(roots.at(index));
            ViewController* root =
                stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : nullptr;
            if (root && className == QLatin1String(root->metaObject()->className())) {
                tabs->setSelectedIndex(index);
                return root;
            }
        }
        return nullptr;
    }

    // The scene opened after a reset and settled; what it shows then. `opened`: false (said in the
    // log) where the check does not apply. A scene that does not open fails the check, unless
    // `unreachable` says why that is no fault.
    static QSet<QString> shownAfresh(LaunchedApp* launched, const QString& scene, bool* opened,
                                     const char* unreachable = nullptr, QString* className = nullptr) {
        *opened = false;
        launched->reset();
        if (!launched->open(scene)) {
            if (unreachable)
                qInfo("%s: %s", qPrintable(scene), unreachable);
            else
                QTest::qFail(qPrintable(scene + QStringLiteral(" did not open")), __FILE__, __LINE__);
            return {};
        }
        launched->settle();
        ViewController* page = pageInFront(launched->window());
        if (!page || !page->navigationController() ||
            page->navigationController()->topViewController() != page) {
            qInfo("%s: on no navigation stack: nothing is pushed over it", qPrintable(scene));
            return {};
        }
        *opened = true;
        if (className) *className = QString::fromLatin1(page->metaObject()->className());
        return textsShown(page);
    }

    // The village chosen as the picker chooses it, or the account changed as 切换账号 and the login
    // page change it (a login that keeps the village).
    static void makeChange(LaunchedApp* launched, Change change) {
        prepareChange(launched, change);
        announceChange(change);
    }
    // The change in the app's settings: the village chosen, or 切换账号 and the other account's
    // login answered and stored.
    static void prepareChange(LaunchedApp* launched, Change change) {
        if (change == Change::Village)
            UserInfoHelper::share()->saveSelectVillageDic(kOtherVillage);
        else
            storeLogin(launched, kOtherAccount);
    }
    // The change told, as the picker and the login page tell it.
    static void announceChange(Change change) {
        NotificationCenter* center = NotificationCenter::defaultCenter();
        if (change == Change::Village) {
            center->post(NotificationNames::ChangeCommunity);
            return;
        }
        announceLogin();
    }

    // 切换账号, then the login of `account` as the login page makes it.
    static void logInAs(LaunchedApp* launched, const QString& account) {
        storeLogin(launched, account);
        announceLogin();
    }
    // 切换账号 and the login's answer stored, the village kept, the first house current.
    static void storeLogin(LaunchedApp* launched, const QString& account) {
        PVUserInfoTVC::endLogin();
        const QVariantMap village = UserInfoHelper::share()->getSelectVillageInfo();
        QString error;
        if (!launched->sandbox.seedLoggedInUser(account, QStringLiteral("123456"), &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return;
        }
        // The login keeps the village chosen.
        UserInfoHelper::share()->saveSelectVillageDic(village);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setBool(true, UserDefaultsKeys::HasAutoLogin302);
        defaults->synchronize();
        const QVariantList binds = UserInfoHelper::share()->getBindInfo();
        if (!binds.isEmpty()) CurrentHouse::moveTo(binds.first().toMap());
    }
    // The login told, as the login page tells it.
    static void announceLogin() {
        NotificationCenter* center = NotificationCenter::defaultCenter();
        center->post(NotificationNames::MQTTReLogin);
        PVAppDelegate::shared()->setLoginFlag(true);
        center->post(NotificationNames::LoginOk);
        runQueuedWork();
    }

    // demo logged in again, in 栖木花园, back at the home tab.
    void backToDemo(LaunchedApp* launched) {
        launched->reset();
        if (UserInfoHelper::share()->getPhoneNum() != kDemo) logInAs(launched, kDemo);
        if (UserInfoHelper::share()->getSelectVillageId() !=
            m_village.value(QStringLiteral("vid")).toString()) {
            UserInfoHelper::share()->saveSelectVillageDic(m_village);
            NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        }
        // What the pages ask for demo in 栖木花园 answered, not cancelled: the next scene's
        // reference starts from pages that show it.
        launched->settle();
        launched->reset();
    }
};

// The scenes, in ten shares.
class SceneSwitchFirstTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(0, 10); }
    void anotherAccount_data() { addRows(0, 10); }
};

class SceneSwitchSecondTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(1, 10); }
    void anotherAccount_data() { addRows(1, 10); }
};

class SceneSwitchThirdTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(2, 10); }
    void anotherAccount_data() { addRows(2, 10); }
};

class SceneSwitchFourthTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(3, 10); }
    void anotherAccount_data() { addRows(3, 10); }
};

class SceneSwitchFifthTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(4, 10); }
    void anotherAccount_data() { addRows(4, 10); }
};

class SceneSwitchSixthTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(5, 10); }
    void anotherAccount_data() { addRows(5, 10); }
};

class SceneSwitchSeventhTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(6, 10); }
    void anotherAccount_data() { addRows(6, 10); }
};

class SceneSwitchEighthTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(7, 10); }
    void anotherAccount_data() { addRows(7, 10); }
};

class SceneSwitchNinthTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(8, 10); }
    void anotherAccount_data() { addRows(8, 10); }
};

class SceneSwitchTenthTest : public SceneSwitchCheck {
    Q_OBJECT
private Q_SLOTS:
    void anotherVillage_data() { addRows(9, 10); }
    void anotherAccount_data() { addRows(9, 10); }
};

NW_TEST(SceneSwitchFirstTest)
NW_TEST(SceneSwitchSecondTest)
NW_TEST(SceneSwitchThirdTest)
NW_TEST(SceneSwitchFourthTest)
NW_TEST(SceneSwitchFifthTest)
NW_TEST(SceneSwitchSixthTest)
NW_TEST(SceneSwitchSeventhTest)
NW_TEST(SceneSwitchEighthTest)
NW_TEST(SceneSwitchNinthTest)
NW_TEST(SceneSwitchTenthTest)

} // namespace SceneSwitch

#include "SceneSwitchTest.moc"
