/*
 * Exercises the shared PushClient together with UIApplication and NotificationCenter: its start,
 * tag and alias requests, message delivery, badge, and the reading of payloads. A message goes in
 * through deliver, which accepts or refuses it at once; an accepted one reaches the presentation
 * or response handler later, from the event loop. The tests therefore check the return value first
 * and then wait with the QTRY macros. A remote message needs both setup and a finished
 * registration, except one that launches the app. Client and application outlive a single test, so
 * each test starts from freshState.
 */
#include "platform/services/PushClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
const QString kAppKey = QStringLiteral("0123456789abcdef01234567");
const auto kAllTypes = UIApplication::NotificationTypeAlert | UIApplication::NotificationTypeBadge |
                       UIApplication::NotificationTypeSound;

// Set up and registered, as the app is after its launch.
void makeReady() {
    // The return value is not looked at here; startsWithKeyAndChannelAndRegisters checks it.
    PushClient::shared()->setup({}, kAppKey, QStringLiteral("test channel"), true);
    PushClient::shared()->registerForRemoteNotificationTypes(kAllTypes);
    // Registration finishes in a later turn of the event loop. Without this wait a deliver right
    // after would still be refused, as messagesNeedASetUpAndRegisteredApp shows.
    QTRY_VERIFY(UIApplication::shared()->isRegisteredForRemoteNotifications());
}

// Builds the shape fromPayload reads: type at the top, alert and badge inside aps. The type is a
// QVariant because callers pass both numbers and text.
QVariantMap payload(const QVariant& type, const QString& alert, const QVariant& badge = {}) {
    QVariantMap aps{{QStringLiteral("alert"), alert}};
    // A default QVariant is invalid and leaves the key out altogether, so a message without a
    // badge differs from one with badge 0.
    if (badge.isValid()) aps.insert(QStringLiteral("badge"), badge);
    return {{QStringLiteral("type"), type}, {QStringLiteral("aps"), aps}};
}
} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row. QFETCH finds a value by its column name, so name and type there must match addColumn.
class PushClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and before each data row, so that setup, registration, tags or
    // handlers from one do not decide the next.
    void init() { TestSupport::freshState(); }

    void startsWithKeyAndChannelAndRegisters() {
        PushClient* push = PushClient::shared();
        QObject observer;
        QStringList posted;
        // The close notification is observed as well, though none is expected: if it were posted,
        // it would show up as an extra entry in the list.
        for (const char* name :
             {PushClient::NetworkDidSetupNotification, PushClient::NetworkDidRegisterNotification,
              PushClient::NetworkDidLoginNotification, PushClient::NetworkDidCloseNotification}) {
            NotificationCenter::defaultCenter()->addObserver(
                &observer, QString::fromLatin1(name), [&](const Notification& n) { posted.append(n.name); });
        }
        // The delegate hands the device token to the client, as the app does.
        UIApplication::shared()->setRemoteNotificationHandlers(
            &observer, [push](const QByteArray& token) { push->registerDeviceToken(token); }, {});

        // A refused setup must leave no trace: the client is still not set up, and the later check
        // that setups() holds one entry shows that this call was not recorded.
        QVERIFY(!push->setup({}, QString(), QStringLiteral("c"), true));
        QVERIFY(!push->isSetUp());

        const QVariantMap options{{QStringLiteral("k"), 1}};
        // Types are asked for before setup on purpose. They must still be there after it, in the
        // client and in UIApplication, so setup may not reset them.
        push->registerForRemoteNotificationTypes(kAllTypes);
        QVERIFY(push->setup(options, kAppKey, QStringLiteral("Publish channel"), true));
        QCOMPARE(push->requestedTypes(), kAllTypes);
        QCOMPARE(UIApplication::shared()->remoteNotificationTypes(), kAllTypes);
        QCOMPARE(push->setups().size(), 1);
        const PushClient::Setup setup = push->setups().first();
        QCOMPARE(setup.launchOptions, options);
        QCOMPARE(setup.appKey, kAppKey);
        QCOMPARE(setup.channel, QStringLiteral("Publish channel"));
        QVERIFY(setup.apsForProduction);
        QVERIFY(setup.advertisingIdentifier.isEmpty());

        // The posts come from the event loop. Waiting for the count first lets the next comparison
        // check the order: setup, then register, then login.
        QTRY_COMPARE(posted.size(), 3);
        QCOMPARE(posted, (QStringList{QString::fromLatin1(PushClient::NetworkDidSetupNotification),
                                      QString::fromLatin1(PushClient::NetworkDidRegisterNotification),
                                      QString::fromLatin1(PushClient::NetworkDidLoginNotification)}));
        // The token took the whole way round: UIApplication gave it to the handler set above,
        // which passed it to registerDeviceToken.
        QCOMPARE(push->deviceToken(), UIApplication::shared()->deviceToken());

        // Stands for no answer yet. The callback writes to these locals by reference, so the test
        // has to wait for it before returning.
        int resCode = -1;
        QString registrationID;
        push->registrationID([&](int code, const QString& id) {
            resCode = code;
            registrationID = id;
        });
        QTRY_COMPARE(resCode, PushClient::ResultSuccess);
        QVERIFY(!registrationID.isEmpty());
    }

    void registrationIDNeedsTheService() {
        int resCode = -1;
        // Without setup the callback is still called, with an error code and an empty id, so a
        // caller never waits in vain.
        PushClient::shared()->registrationID([&](int code, const QString& id) {
            // Stored before the check, because a failing QVERIFY returns from the lambda; the wait
            // below would otherwise run until its timeout.
            resCode = code;
            QVERIFY(id.isEmpty());
        });
        QTRY_COMPARE(resCode, PushClient::ResultNotSetUp);
    }

    // Each row gives the state before the request, the request itself and the code its callback
    // must get.
    void tagsAndAliasAnswerTheirCallback_data() {
        QTest::addColumn<bool>("setUp");
        QTest::addColumn<int>("chosen"); // -1: none chosen
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<int>("resCode");
        const QStringList user{QStringLiteral("A_13800000000")};
        QTest::newRow("set") << true << -1 << user << QStringLiteral("A_13800000000") << 0;
        QTest::newRow("cleared") << true << -1 << QStringList() << QString() << 0;
        // The chosen code goes in through setNextTagsAliasResult and must come out of the callback
        // unchanged, while the alias set earlier stays.
        QTest::newRow("service refuses") << true << 6002 << user << QStringLiteral("A_13800000000") << 6002;
        QTest::newRow("not set up") << false << -1 << user << QStringLiteral("A_13800000000")
                                    << PushClient::ResultNotSetUp;
    }
    void tagsAndAliasAnswerTheirCallback() {
        QFETCH(bool, setUp);
        QFETCH(int, chosen);
        QFETCH(QStringList, tags);
        QFETCH(QString, alias);
        QFETCH(int, resCode);
        PushClient* push = PushClient::shared();
        if (setUp) {
            push->setup({}, kAppKey, QStringLiteral("c"), true);
            // What was set before stays when the next request fails.
            push->setTags({QStringLiteral("old")}, QStringLiteral("old"), {});
        }
        // Comes after the request for "old", so that the choice applies to the request under test
        // and not to that one. With -1 nothing is chosen and the client answers by its own state.
        if (chosen >= 0) push->setNextTagsAliasResult(chosen);

        // The client takes tags as a set, so neither order nor duplicates count in the comparisons
        // below.
        const QSet<QString> tagSet(tags.begin(), tags.end());
        int answered = 0;
        int gotCode = -100;
        QSet<QString> gotTags;
        QString gotAlias;
        push->setTags(tagSet, alias, [&](int code, const QSet<QString>& t, const QString& a) {
            ++answered;
            gotCode = code;
            gotTags = t;
            gotAlias = a;
        });
        // The callback may not run inside setTags, even when the client is not set up and could
        // answer at once. Callers can rely on setTags returning first.
        QCOMPARE(answered, 0);
        QTRY_COMPARE(answered, 1);
        QCOMPARE(gotCode, resCode);
        // The answer repeats the tags and alias of the request, not those in force: in the refused
        // row it carries the new alias while alias() is still "old".
        QCOMPARE(gotTags, tagSet);
        QCOMPARE(gotAlias, alias);
        // A request is recorded whether or not it succeeds. In the rows that are set up the
        // request for "old" comes first in the list, hence last().
        QCOMPARE(push->tagsAliasRequests().last().tags, tagSet);
        QCOMPARE(push->tagsAliasRequests().last().alias, alias);
        if (resCode == 0) {
            QCOMPARE(push->tags(), tagSet);
            QCOMPARE(push->alias(), alias);
        } else {
            // In the refused row "old" is still in force. In the row without setup nothing was
            // ever set, so the alias is empty.
            QCOMPARE(push->alias(), setUp ? QStringLiteral("old") : QString());
        }
        // A chosen result is for one request only.
        if (setUp) {
            push->setTags(tagSet, alias,
                          [&](int code, const QSet<QString>&, const QString&) { gotCode = code; });
            QTRY_COMPARE(gotCode, 0);
        }
    }

    void messagesReachTheHandlerForHowTheyArrive_data() {
        // Delivery travels through the table as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("delivery");
        QTest::newRow("in front") << int(PushClient::Delivery::Foreground);
        QTest::newRow("tapped in the background") << int(PushClient::Delivery::Background);
        QTest::newRow("launching the app") << int(PushClient::Delivery::Launch);
    }
    void messagesReachTheHandlerForHowTheyArrive() {
        QFETCH(int, delivery);
        makeReady();
        PushClient* push = PushClient::shared();
        QObject delegate;
        QList<PushNotification> presented;
        QList<PushNotification> responded;
        // The handler decides how the message is shown and passes its choice to completion. It
        // leaves out the badge type, so the recorded answer can be told apart from kAllTypes.
        push->setPresentationHandler(&delegate, [&](const PushNotification& n, auto completion) {
            presented.append(n);
            completion(UIApplication::NotificationTypeAlert | UIApplication::NotificationTypeSound);
        });
        // Calling completion tells the client that the response is dealt with; the client counts
        // these calls in responseCompletions.
        push->setResponseHandler(&delegate, [&](const PushNotification& n, auto completion) {
            responded.append(n);
            completion();
        });
        const QVariantMap message = payload(9, QStringLiteral("门磁报警"), 3);

        QVERIFY(push->deliver(message, PushClient::Delivery(delivery)));
        // deliver only accepts the message. A handler called from inside it would already have
        // filled one of the lists here.
        QVERIFY(presented.isEmpty() && responded.isEmpty()); // never inside the call
        switch (PushClient::Delivery(delivery)) {
        case PushClient::Delivery::Foreground:
            QTRY_COMPARE(presented.size(), 1);
            // userInfo must be the whole payload, with type beside aps, since the app's own keys
            // lie outside aps.
            QCOMPARE(presented.first().userInfo, message);
            QVERIFY(presented.first().remote);
            QCOMPARE(presented.first().body, QStringLiteral("门磁报警"));
            QCOMPARE(push->presentationAnswers(),
                     QList<UIApplication::NotificationTypes>{UIApplication::NotificationTypeAlert |
                                                             UIApplication::NotificationTypeSound});
            QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), 0); // in front: no badge
            break;
        case PushClient::Delivery::Background:
            // A tapped message goes to the response handler alone, and its badge of 3 ends up on
            // the application icon.
            QTRY_COMPARE(responded.size(), 1);
            QCOMPARE(responded.first().userInfo, message);
            QCOMPARE(push->responseCompletions(), 1);
            QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), 3);
            break;
        case PushClient::Delivery::Launch:
            // A launch message calls no handler. It is left in the launch options under the remote
            // notification key, where the app looks for it when it starts.
            QCOMPARE(UIApplication::shared()
                         ->launchOptions()
                         .value(QString::fromLatin1(UIApplication::LaunchOptionsRemoteNotificationKey))
                         .toMap(),
                     message);
            // That nothing comes cannot be waited for with a QTRY macro, so queued work is run
            // first and the lists are checked afterwards.
            QVERIFY(TestSupport::runQueued());
            QVERIFY(presented.isEmpty() && responded.isEmpty());
            break;
        }
        // One delivery never reaches both handlers: the count is 1 in front, 1 when tapped and 0
        // at launch.
        QVERIFY(presented.size() + responded.size() <= 1);
    }

    // Takes one message through the states in turn: nothing started, set up only, registered, and
    // unregistered again. The counter shows that just the delivery made while registered reaches
    // the handler.
    void messagesNeedASetUpAndRegisteredApp() {
        PushClient* push = PushClient::shared();
        int reached = 0;
        push->setResponseHandler(nullptr, [&](const PushNotification&, auto) { ++reached; });
        const QVariantMap message = payload(QStringLiteral("2"), QStringLiteral("报修"));
        QVERIFY(!push->deliver(message, PushClient::Delivery::Background)); // nothing started
        push->setup({}, kAppKey, QStringLiteral("c"), true);
        QVERIFY(!push->deliver(message, PushClient::Delivery::Background)); // not registered
        push->registerForRemoteNotificationTypes(kAllTypes);
        QTRY_VERIFY(UIApplication::shared()->isRegisteredForRemoteNotifications());
        QVERIFY(push->deliver(message, PushClient::Delivery::Background));
        // Waits for the accepted message before unregistering, so that the count belongs to the
        // registered state.
        QTRY_COMPARE(reached, 1);
        UIApplication::shared()->unregisterForRemoteNotifications(); // a logout
        // The client is still set up here; losing the registration alone is enough for a refusal.
        QVERIFY(!push->deliver(message, PushClient::Delivery::Background));
        // A launch message is in the options whatever the state.
        QVERIFY(push->deliver(message, PushClient::Delivery::Launch));
        QVERIFY(TestSupport::runQueued());
        // Still 1: neither the refused deliveries nor the launch message got to the response
        // handler.
        QCOMPARE(reached, 1);
    }

    void localNotificationsInFrontAreMarkedLocal() {
        PushClient* push = PushClient::shared();
        QList<PushNotification> presented;
        push->setPresentationHandler(nullptr, [&](const PushNotification& n, auto) { presented.append(n); });
        LocalNotification local;
        local.alertBody = QStringLiteral("亲，连接门口机等设备WIFI，不用流量秒开");
        local.soundName = QString::fromLatin1(LocalNotification::DefaultSoundName);
        local.userInfo = {{QStringLiteral("key"), QStringLiteral("newEdit")}};
        // No setup or registration comes before this, and deliver accepts the notification all the
        // same: those conditions hold for remote payloads in messagesNeedASetUpAndRegisteredApp.
        QVERIFY(push->deliver(PushNotification::fromLocal(local), PushClient::Delivery::Foreground));
        QTRY_COMPARE(presented.size(), 1);
        QVERIFY(!presented.first().remote);
        QCOMPARE(presented.first().body, local.alertBody);
        QCOMPARE(presented.first().userInfo, local.userInfo);
        // The default sound's name is turned into "default", the same text a remote payload
        // carries in aps.
        QCOMPARE(presented.first().sound, QStringLiteral("default"));
    }

    void recordsBadgeHandledPayloadsAndFrontBanners() {
        PushClient* push = PushClient::shared();
        QVERIFY(push->setBadge(12));
        QCOMPARE(push->badge(), 12);
        // A negative badge is refused and the earlier 12 is kept, not replaced by 0.
        QVERIFY(!push->setBadge(-1));
        QCOMPARE(push->badge(), 12);
        push->resetBadge();
        QCOMPARE(push->badge(), 0);

        const QVariantMap message = payload(10, QStringLiteral("商城消息"));
        // Only records the payload the app says it has handled; the list keeps it whole.
        push->handleRemoteNotification(message);
        QCOMPARE(push->handledRemoteNotifications(), QList<QVariantMap>{message});

        LocalNotification local;
        local.alertBody = QStringLiteral("body");
        // The client keeps the notification and the key side by side. The app key serves here as a
        // ready text to find again.
        push->showLocalNotificationAtFront(local, kAppKey);
        QCOMPARE(push->shownAtFront().size(), 1);
        QCOMPARE(push->shownAtFront().first().notification.alertBody, QStringLiteral("body"));
        QCOMPARE(push->shownAtFront().first().identifierKey, kAppKey);
    }

    void customMessagesArePostedOnceLoggedIn() {
        PushClient* push = PushClient::shared();
        QObject observer;
        QList<Notification> received;
        NotificationCenter::defaultCenter()->addObserver(
            &observer, QString::fromLatin1(PushClient::NetworkDidReceiveMessageNotification),
            [&](const Notification& n) { received.append(n); });
        // Before login the message is refused and not held back for later: the single one received
        // below is the second, with its extras.
        QVERIFY(!push->deliverCustomMessage(QStringLiteral("hello")));
        push->setup({}, kAppKey, QStringLiteral("c"), true);
        // Handing over a token after setup logs the client in at once, without registering with
        // UIApplication. The next line relies on that, as it delivers without waiting.
        push->registerDeviceToken(QByteArray(32, '\x01'));
        QVERIFY(push->deliverCustomMessage(QStringLiteral("hello"), {{QStringLiteral("x"), 1}}));
        QTRY_COMPARE(received.size(), 1);
        // The text and the extras arrive in userInfo under separate keys, with the extras as a map
        // of their own.
        QCOMPARE(received.first().userInfo.value(QStringLiteral("content")).toString(),
                 QStringLiteral("hello"));
        QCOMPARE(received.first().userInfo.value(QStringLiteral("extras")).toMap().value(QStringLiteral("x")),
                 1);
    }

    void payloadsReadAsNotifications_data() {
        QTest::addColumn<QVariantMap>("aps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVariant>("badge");
        QTest::addColumn<QString>("sound");
        // A plain text alert becomes the body and leaves the title empty.
        QTest::newRow("alert text") << QVariantMap{{QStringLiteral("alert"), QStringLiteral("公告")},
                                                   {QStringLiteral("badge"), 2},
                                                   {QStringLiteral("sound"), QStringLiteral("default")}}
                                    << QString() << QStringLiteral("公告") << QVariant(2)
                                    << QStringLiteral("default");
        QTest::newRow("alert dictionary")
            << QVariantMap{{QStringLiteral("alert"),
                            QVariantMap{{QStringLiteral("title"), QStringLiteral("T")},
                                        {QStringLiteral("body"), QStringLiteral("B")}}}}
            << QStringLiteral("T") << QStringLiteral("B") << QVariant() << QString();
        // A badge sent as text is accepted when it reads as a whole number, so "4" gives 4.
        QTest::newRow("badge as text") << QVariantMap{{QStringLiteral("badge"), QStringLiteral("4")}}
                                       << QString() << QString() << QVariant(4) << QString();
        QTest::newRow("no aps") << QVariantMap() << QString() << QString() << QVariant() << QString();
        // A badge is a whole number within int's range, or none.
        QTest::newRow("badge beyond int") << QVariantMap{{QStringLiteral("badge"), qlonglong(4294967296LL)}}
                                          << QString() << QString() << QVariant() << QString();
        // Converting a double this large to int is undefined in C++, so it too has to be turned
        // away before any conversion.
        QTest::newRow("badge 1e300") << QVariantMap{{QStringLiteral("badge"), 1e300}} << QString()
                                     << QString() << QVariant() << QString();
        // A fraction makes the badge absent; it is neither rounded nor cut to 2.
        QTest::newRow("badge with a fraction") << QVariantMap{{QStringLiteral("badge"), 2.5}} << QString()
                                               << QString() << QVariant() << QString();
    }
    void payloadsReadAsNotifications() {
        QFETCH(QVariantMap, aps);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QVariant, badge);
        QFETCH(QString, sound);
        QVariantMap message{{QStringLiteral("type"), 8}};
        // An empty map means that the key is missing altogether, which is the "no aps" row.
        if (!aps.isEmpty()) message.insert(QStringLiteral("aps"), aps);
        const PushNotification n = PushNotification::fromPayload(message);
        QVERIFY(n.remote);
        QCOMPARE(n.userInfo, message);
        QCOMPARE(n.title, title);
        QCOMPARE(n.body, body);
        QCOMPARE(n.badge.isValid(), badge.isValid());
        // Validity is compared first, because toInt gives 0 for an invalid QVariant and would hide
        // the difference between no badge and badge 0.
        if (badge.isValid()) QCOMPARE(n.badge.toInt(), badge.toInt());
        QCOMPARE(n.sound, sound);
    }
};

NW_TEST(PushClientTest)

#include "PushClientTest.moc"
