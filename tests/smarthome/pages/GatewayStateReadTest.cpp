#include "smarthome/pages/GatewayStateRead.h"
#include "SmartHomePageFixture.h"
#include "store/PVDoorShortKeyAPI.h"

using namespace SmartHomePageTest;

// The re-read of what the gateway holds ends once, also when a later command takes the codec's
// one wait over before its answer came.
class GatewayStateReadTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    // The rooms' CNT is not answered; an LCD sent after it is answered, or not: either way the
    // read ends, not read, and the store keeps no rooms.
    void aLaterCommandEndsIt_data() {
        QTest::addColumn<bool>("laterAnswered");
        QTest::newRow("the later command answered") << true;
        QTest::newRow("the later command unanswered") << false;
    }
    void aLaterCommandEndsIt() {
        QFETCH(bool, laterAnswered);
        f->gateway.script().setAnswer("CNT",
                                      cntAnswer({room(3)}, {}).late(60)); // later than every wait lasts
        if (laterAnswered) f->gateway.script().setAnswer("LCD", lcdAnswer({}));
        QObject page;
        int ends = 0;
        bool gotIt = true;
        GatewayStateRead::rooms(&page, [&](bool read) {
            ++ends;
            gotIt = read;
        });
        QTRY_COMPARE(f->gateway.commands().size(), 1);
        PVSHCommonMSg::share()->getRoomDveListWithRoomId(QStringLiteral("3"));
        QTRY_COMPARE(ends, 1);
        QVERIFY(!gotIt);
        QVERIFY(PVDoorShortKeyAPI::share()->getSmartHomeRoomData().isEmpty());
        QTRY_VERIFY(!PVSHCommonMSg::share()->isWaiting());
        QCOMPARE(ends, 1);
    }
};

NW_TEST(GatewayStateReadTest)
#include "GatewayStateReadTest.moc"
