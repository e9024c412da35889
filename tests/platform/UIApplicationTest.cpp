/*
 * Exercises the process-wide UIApplication object: its badge, push registration, incoming and
 * outgoing URLs, launch options and life cycle. Registration answers and received URLs reach their
 * handlers later, through the event loop, so those tests poll or run the queued work before they
 * judge. Badge changes, openURL() and state transitions take effect inside the call and are
 * checked straight after it. Signal spies and recording delegates capture the order of events, not
 * just the final state.
 */
#include "platform/app/UIApplication.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

class UIApplicationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application object is shared by the whole process; without this reset a test would start
    // with the badge, handlers and URL records left by the one before. It also runs before each
    // data row.
    void init() { TestSupport::freshState(); }

    void badgeIsSetAndResetNeverBelowZero() {
        UIApplication* app = UIApplication::shared();
        QSignalSpy sets(app, &UIApplication::badgeNumberSet);
        QCOMPARE(app->applicationIconBadgeNumber(), 0);
        app->setApplicationIconBadgeNumber(7);
        QCOMPARE(app->applicationIconBadgeNumber(), 7);
        // The clearing pair: both sets are seen, the second to the number it already had.
        app->setApplicationIconBadgeNumber(1);
        app->setApplicationIconBadgeNumber(0);
        app->setApplicationIconBadgeNumber(0);
        // The value is raised to 0 before it is stored and announced, so the last signal carries 0
        // and not -1.
        app->setApplicationIconBadgeNumber(-1);
        QCOMPARE(app->applicationIconBadgeNumber(), 0);
        QList<int> numbers;
        for (const QList<QVariant>& set : sets)
            numbers.append(set.at(0).toInt());
        // Five sets give five signals, so a listener cannot take a signal as proof that the number
        // changed.
        QCOMPARE(numbers, (QList<int>{7, 1, 0, 0, 0}));
    }

    void badgeStartsAtZeroAfterAReset() {
        UIApplication::shared()->setApplicationIconBadgeNumber(5);
        TestSupport::freshState();
        // The application is fetched again here, because the reset may have replaced the object.
        QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), 0);
    }

    void registrationAnswersWithTheDeviceTokenLater() {
        UIApplication* app = UIApplication::shared();
        QObject delegate;
        QList<QByteArray> tokens;
        QStringList failures;
        // The first argument is the context that bounds the life of both handlers;
        // handlersGoWithTheirContext() shows what happens when it is deleted.
        app->setRemoteNotificationHandlers(
            &delegate, [&](const QByteArray& token) { tokens.append(token); },
            [&](const QString& error) { failures.append(error); });
        // The token exists before any registration; registering only delivers it.
        QCOMPARE(app->deviceToken().size(), 32);
        const auto types = UIApplication::NotificationTypeAlert | UIApplication::NotificationTypeBadge |
                           UIApplication::NotificationTypeSound;
        app->registerForRemoteNotifications(types);
        QVERIFY(tokens.isEmpty()); // never inside the call
        QTRY_COMPARE(tokens.size(), 1);
        QCOMPARE(tokens.first(), app->deviceToken());
        QVERIFY(app->isRegisteredForRemoteNotifications());
        QCOMPARE(app->remoteNotificationTypes(), types);

        // Unlike registering, this takes effect at once: the flag and the types are cleared when
        // the call returns.
        app->unregisterForRemoteNotifications();
        QVERIFY(!app->isRegisteredForRemoteNotifications());
        QCOMPARE(app->remoteNotificationTypes(), UIApplication::NotificationTypes());
        QVERIFY(failures.isEmpty());
    }

    void registrationFailureIsAnsweredOnce() {
        UIApplication* app = UIApplication::shared();
        QList<QByteArray> tokens;
        QStringList failures;
        // Handlers given a null context are still called, as both answers below show.
        app->setRemoteNotificationHandlers(
            nullptr, [&](const QByteArray& token) { tokens.append(token); },
            [&](const QString& error) { failures.append(error); });
        // A token chosen by the test shows that the handler gets the one set here and not a
        // default.
        app->setDeviceToken(QByteArray(32, '\x5a'));
        // The error is used up by one registration: the first call below fails with it and the
        // second succeeds.
        app->setNextRegistrationError(QStringLiteral("no service"));
        app->registerForRemoteNotifications(UIApplication::NotificationTypeAlert);
        QTRY_COMPARE(failures, QStringList{QStringLiteral("no service")});
        QVERIFY(!app->isRegisteredForRemoteNotifications());
        QVERIFY(tokens.isEmpty());
        app->registerForRemoteNotifications(UIApplication::NotificationTypeAlert); // the next one works
        QTRY_COMPARE(tokens, QList<QByteArray>{QByteArray(32, '\x5a')});
        // Still the one failure from before: the successful registration reported only its token.
        QCOMPARE(failures.size(), 1);
    }

    void handlersGoWithTheirContext() {
        UIApplication* app = UIApplication::shared();
        int calls = 0;
        auto* delegate = new QObject;
        app->setRemoteNotificationHandlers(delegate, [&](const QByteArray&) { ++calls; }, {});
        app->setOpenURLHandler(delegate, [&](const QUrl&, const QString&) {
            ++calls;
            return true;
        });
        // Asked for while the context is alive, so the answer is still on its way when the context
        // is deleted.
        app->registerForRemoteNotifications(UIApplication::NotificationTypeBadge);
        delete delegate;
        // Received after the deletion, so this covers the other order: the handler is already gone
        // when the URL comes.
        app->receiveURL(QUrl(QStringLiteral("nestwick://home")));
        // Registration completes even though nobody is left to hear the answer.
        QTRY_VERIFY(app->isRegisteredForRemoteNotifications());
        // Runs whatever is still queued, so that a late call to a dead handler would be counted
        // before the check.
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(calls, 0);
        QCOMPARE(app->pendingURLCount(), 1); // waits for the next handler
    }

    void urlsReachTheHandlerInOrderAndWaitForIt() {
        UIApplication* app = UIApplication::shared();
        // Before the app has a handler (a URL that launches it): kept.
        app->receiveURL(QUrl(QStringLiteral("nestwick://first")), QStringLiteral("run"));
        app->receiveURL(QUrl(QStringLiteral("other://second")));
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(app->pendingURLCount(), 2);

        QObject delegate;
        QList<QPair<QString, QString>> seen;
        // The returned flag is the handler's verdict on the URL; the application stores it as
        // "handled" in its record.
        app->setOpenURLHandler(&delegate, [&](const QUrl& url, const QString& source) {
            seen.append({url.toString(), source});
            return url.scheme() == QLatin1String("nestwick");
        });
        QVERIFY(seen.isEmpty()); // on the main thread, later
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0),
                 (QPair<QString, QString>{QStringLiteral("nestwick://first"), QStringLiteral("run")}));
        QCOMPARE(seen.at(1).first, QStringLiteral("other://second"));
        // Both URLs are recorded, with true for the nestwick scheme and false for the other one.
        const QList<UIApplication::ReceivedURL> received = app->receivedURLs();
        QCOMPARE(received.size(), 2);
        QVERIFY(received.at(0).handled);
        QVERIFY(!received.at(1).handled);

        QSignalSpy spy(app, &UIApplication::urlReceived);
        app->receiveURL(QUrl(QStringLiteral("nestwick://third")));
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toUrl(), QUrl(QStringLiteral("nestwick://third")));
        // Nothing waits any more, not even the URL the handler turned down: a refusal is final and
        // is not tried again.
        QCOMPARE(app->pendingURLCount(), 0);
    }

    // No launch options unless something (a message that launched the app) put them there, and
    // shake-to-edit on unless the app turns it off; both start anew with each process.
    void launchOptionsAndShakeToEditStartAnewInEachProcess() {
        UIApplication* app = UIApplication::shared();
        QVERIFY(app->launchOptions().isEmpty());
        QVERIFY(app->applicationSupportsShakeToEdit());
        // Both values are moved off their defaults first; otherwise the checks after the reset
        // would pass without proving anything.
        app->setLaunchOptions({{QString::fromLatin1(UIApplication::LaunchOptionsRemoteNotificationKey),
                                QVariantMap{{QStringLiteral("type"), 9}}}});
        app->setApplicationSupportsShakeToEdit(false);
        TestSupport::freshState();
        QVERIFY(UIApplication::shared()->launchOptions().isEmpty());
        QVERIFY(UIApplication::shared()->applicationSupportsShakeToEdit());
    }

    void openURLRecordsEveryRequestWithItsAnswer_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("dialed");
        QTest::newRow("the app's settings page")
            << QString::fromLatin1(UIApplication::OpenSettingsURLString) << true << QStringList();
        QTest::newRow("privacy settings of old phones") << "prefs:root=Privacy" << false << QStringList();
        // This is the one row that reaches the Dialer, which gets the number without its "tel:"
        // scheme.
        QTest::newRow("a phone number") << "tel:4008001234" << true << QStringList{"4008001234"};
        QTest::newRow("a web page") << "http://127.0.0.1/help" << false << QStringList();
    }
    void openURLRecordsEveryRequestWithItsAnswer() {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QFETCH(QStringList, dialed);
        UIApplication* app = UIApplication::shared();
        QSignalSpy spy(app, &UIApplication::urlOpened);
        // Refused requests are recorded and signalled just like accepted ones. The size of 1 below
        // also relies on init() having emptied the record before this row.
        QCOMPARE(app->openURL(QUrl(url)), opened);
        QCOMPARE(app->openedURLs().size(), 1);
        QCOMPARE(app->openedURLs().at(0).url, QUrl(url));
        QCOMPARE(app->openedURLs().at(0).opened, opened);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(1).toBool(), opened);
        QCOMPARE(Dialer::shared()->dialedNumbers(), dialed);
    }

    // The app's delegate hears every move through the states in between, and the end once.
    void lifeCycleReachesTheDelegate() {
        // Each override appends one word, so the list shows both which calls came and in what
        // order.
        struct Recorder final : ApplicationDelegate {
            QStringList calls;
            bool didFinishLaunchingWithOptions(const QVariantMap&) override { return true; }
            void applicationWillResignActive() override { calls << "resign"; }
            void applicationDidEnterBackground() override { calls << "background"; }
            void applicationWillEnterForeground() override { calls << "foreground"; }
            void applicationDidBecomeActive() override { calls << "active"; }
            void applicationWillTerminate() override { calls << "terminate"; }
        } recorder;
        UIApplication* app = UIApplication::shared();
        QSignalSpy states(app, &UIApplication::applicationStateChanged);
        app->setDelegate(&recorder);
        QCOMPARE(app->applicationState(), UIApplication::State::Inactive);
        app->transitionTo(UIApplication::State::Active);
        // Moving to the current state does nothing: no delegate call and no signal.
        app->transitionTo(UIApplication::State::Active);
        // This passes through Inactive, so the delegate hears "resign" and then "background", and
        // two state changes are signalled. The way back likewise gives "foreground" and "active".
        app->transitionTo(UIApplication::State::Background);
        app->transitionTo(UIApplication::State::Active);
        app->transitionTo(UIApplication::State::Inactive);
        app->terminate();
        app->terminate();
        app->transitionTo(UIApplication::State::Active); // nothing after the end
        QCOMPARE(recorder.calls, (QStringList{"active", "resign", "background", "foreground", "active",
                                              "resign", "terminate"}));
        // The changes are Active, Inactive, Background, Inactive, Active, Inactive. Terminating
        // calls the delegate but signals no change of state.
        QCOMPARE(states.size(), 6);
        QVERIFY(app->isTerminated());
        // The recorder is a local and the application outlives this function, so its pointer is
        // taken back before the recorder goes.
        app->setDelegate(nullptr);
    }

    // Code besides the delegate hears resigning active, the end and the phone's memory warnings,
    // after the delegate, with the application as the object.
    void lifeCycleAndMemoryNotifications() {
        struct Recorder final : ApplicationDelegate {
            // Delegate and observers write to the same list; two separate lists could not show
            // which of them was told first.
            QStringList* calls = nullptr;
            bool didFinishLaunchingWithOptions(const QVariantMap&) override { return true; }
            void applicationWillResignActive() override { *calls << "delegate resign"; }
            void applicationWillTerminate() override { *calls << "delegate terminate"; }
        } recorder;
        QStringList calls;
        recorder.calls = &calls;
        UIApplication* app = UIApplication::shared();
        app->setDelegate(&recorder);
        QObject observer;
        for (const char* name :
             {UIApplication::WillResignActiveNotification, UIApplication::WillTerminateNotification,
              UIApplication::DidReceiveMemoryWarningNotification})
            NotificationCenter::defaultCenter()->addObserver(&observer, QString::fromLatin1(name),
                                                             [&](const Notification& note) {
                                                                 QCOMPARE(note.objectPointer(), app);
                                                                 calls << note.name;
                                                             });
        // Becoming active leaves no entry: this recorder does not override that call and none of
        // the three observed names belongs to it.
        app->transitionTo(UIApplication::State::Active);
        app->didReceiveMemoryWarning();
        app->transitionTo(UIApplication::State::Background);
        app->transitionTo(UIApplication::State::Inactive); // from the background: no resign
        app->terminate();
        app->terminate();
        // One entry for the memory warning, then a pair for resigning and a pair for the end, with
        // the delegate first in each pair. The second terminate() adds nothing.
        QCOMPARE(calls, (QStringList{"UIApplicationDidReceiveMemoryWarningNotification", "delegate resign",
                                     "UIApplicationWillResignActiveNotification", "delegate terminate",
                                     "UIApplicationWillTerminateNotification"}));
        app->setDelegate(nullptr);
    }
};

NW_TEST(UIApplicationTest)

#include "UIApplicationTest.moc"
