/*
 * Checks that the shared analytics client starts only with a key, keeps its settings and records
 * events only once it is started. Both tests use the same object, so they rely on init() asking
 * for a fresh state and begin with a client that is not started.
 */
#include "platform/services/AnalyticsClient.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

class AnalyticsClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void startKeepsItsSettings() {
        AnalyticsClient* analytics = AnalyticsClient::shared();
        // An empty key is refused with false and leaves the client stopped, and a later start with
        // a proper key still succeeds.
        QVERIFY(!analytics->startWithAppkey(QString(), AnalyticsClient::ReportPolicy::SendInterval));
        QVERIFY(!analytics->isStarted());
        QVERIFY(analytics->startWithAppkey(QStringLiteral("b44b975cd404c5250b2abedf"),
                                           AnalyticsClient::ReportPolicy::SendInterval));
        analytics->setEncryptEnabled(true);
        QVERIFY(analytics->isStarted());
        QCOMPARE(analytics->appKey(), QStringLiteral("b44b975cd404c5250b2abedf"));
        QCOMPARE(analytics->reportPolicy(), AnalyticsClient::ReportPolicy::SendInterval);
        QVERIFY(analytics->channelId().isEmpty());
        QVERIFY(analytics->isEncryptEnabled());
    }

    void eventsAreRecordedOnceStarted() {
        AnalyticsClient* analytics = AnalyticsClient::shared();
        // Attached before the first event, so its final count covers the dropped ones too: four
        // calls are made, two are recorded, and only those two emit the signal.
        QSignalSpy recorded(analytics, &AnalyticsClient::eventRecorded);
        const QVariantMap attributes{{QStringLiteral("url"), QStringLiteral("http://127.0.0.1/ad?id=1")}};
        analytics->event(QStringLiteral("advertising_iOS"), attributes); // before the start: dropped
        QVERIFY(analytics->events().isEmpty());
        analytics->startWithAppkey(QStringLiteral("k"), AnalyticsClient::ReportPolicy::Batch);
        analytics->event(QStringLiteral("advertising_iOS"), attributes);
        analytics->event(QString(), attributes); // no event id: dropped
        analytics->event(QStringLiteral("plain"));
        QCOMPARE(analytics->events().size(), 2);
        QCOMPARE(analytics->events().at(0).eventId, QStringLiteral("advertising_iOS"));
        QCOMPARE(analytics->events().at(0).attributes, attributes);
        // Index 1 and not 2, since the event without an id leaves no gap.
        QCOMPARE(analytics->events().at(1).eventId, QStringLiteral("plain"));
        QVERIFY(analytics->events().at(1).attributes.isEmpty());
        QCOMPARE(recorded.size(), 2);
    }
};

NW_TEST(AnalyticsClientTest)

#include "AnalyticsClientTest.moc"
