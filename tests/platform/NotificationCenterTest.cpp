/*
 * Posts named notifications through the shared default center and checks who is called, in which
 * order and with what. The tests register QObject observers with lambdas that record into local
 * variables, post, then compare the record. The lambdas hold references to those locals, so none
 * may run once its test has returned; the observers end with their tests too.
 */
#include "platform/foundation/NotificationCenter.h"
#include "support/TestSupport.h"

#include <QTest>

class NotificationCenterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void deliversToObserversInOrder() {
        NotificationCenter* center = NotificationCenter::defaultCenter();
        QObject first, second, other;
        QStringList calls;
        Notification seen;
        center->addObserver(&first, QStringLiteral("LoginOk"), [&](const Notification& n) {
            calls << QStringLiteral("first");
            seen = n;
        });
        center->addObserver(&second, QStringLiteral("LoginOk"),
                            [&](const Notification&) { calls << QStringLiteral("second"); });
        center->addObserver(&other, QStringLiteral("LoginOut"),
                            [&](const Notification&) { calls << QStringLiteral("other"); });

        // The object sent along is payload and picks no receiver: other is registered for
        // LoginOut, so it is not called here.
        center->post(QStringLiteral("LoginOk"), QVariant::fromValue<QObject*>(&other),
                     {{QStringLiteral("index"), 2}});
        QCOMPARE(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(seen.name, QStringLiteral("LoginOk"));
        QCOMPARE(seen.objectPointer(), &other);
        QCOMPARE(seen.userInfo.value(QStringLiteral("index")).toInt(), 2);
    }

    void destroyedObserverIsDropped() {
        NotificationCenter* center = NotificationCenter::defaultCenter();
        int calls = 0;
        {
            QObject page;
            center->addObserver(&page, QStringLiteral("ChangeCommunity"),
                                [&](const Notification&) { ++calls; });
            // Proves the registration took, so the zero count after the block comes from the
            // destruction of page.
            QCOMPARE(center->observerCount(QStringLiteral("ChangeCommunity")), 1);
        }
        center->post(QStringLiteral("ChangeCommunity"));
        QCOMPARE(calls, 0);
        QCOMPARE(center->observerCount(QStringLiteral("ChangeCommunity")), 0);
    }

    void removalDuringAPost() {
        NotificationCenter* center = NotificationCenter::defaultCenter();
        QObject a, b;
        auto* doomed = new QObject;
        QStringList calls;
        // The first observer removes the second and deletes the third before they are reached.
        center->addObserver(&a, QStringLiteral("n"), [&](const Notification&) {
            calls << QStringLiteral("a");
            center->removeObserver(&b, QStringLiteral("n"));
            // Runs once because "n" is posted once; a second run would delete doomed again.
            delete doomed;
        });
        center->addObserver(&b, QStringLiteral("n"),
                            [&](const Notification&) { calls << QStringLiteral("b"); });
        center->addObserver(doomed, QStringLiteral("n"),
                            [&](const Notification&) { calls << QStringLiteral("doomed"); });
        center->addObserver(&b, QStringLiteral("m"),
                            [&](const Notification&) { calls << QStringLiteral("b-m"); });
        center->post(QStringLiteral("n"));
        center->post(QStringLiteral("m"));
        // "a" comes from the first post, whose other two observers are gone before their turn.
        // "b-m" shows that removing b for one name leaves its registration for another.
        QCOMPARE(calls, (QStringList{QStringLiteral("a"), QStringLiteral("b-m")}));

        // Without a name the removal takes what b still has, so the next post of "m" leaves the
        // size at 2.
        center->removeObserver(&b);
        center->post(QStringLiteral("m"));
        QCOMPARE(calls.size(), 2);
    }
};

NW_TEST(NotificationCenterTest)
#include "NotificationCenterTest.moc"
