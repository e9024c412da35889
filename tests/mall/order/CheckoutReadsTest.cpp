#include "OrderFixture.h"
#include "mall/order/CheckoutReads.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace OrderTest;

// The order confirmation's reads alone: only the answers of the village's newest reads are told,
// and the page's wait knows whether one runs.
class CheckoutReadsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }
    int requests(const QString& path) { return int(server().requestsTo(path).size()); }

private Q_SLOTS:
    void init() {
        openMall(m_mall, m_stack);
        server().setPayload(CheckoutReads::kAddressPath, QVariantList{QVariantMap{{"id", 1}}});
        server().setPayload(CheckoutReads::kFreightPath, QVariantMap{{"freight", 500}, {"freightAmount", 3000}});
        server().setPayload(CheckoutReads::kCouponPath, QVariantMap{{"stampsList", QVariantList()}});
    }
    void cleanup() { closeMall(m_mall, m_stack); }

    // Each read runs until its answer; a fee read while one runs asks nothing more.
    void running() {
        QObject page;
        CheckoutReads reads(&page);
        reads.begin();
        int addresses = 0;
        int fees = 0;
        QVERIFY(!reads.running());
        QVERIFY(reads.addresses([&](const QVariant&) { ++addresses; }, [] { QFAIL("no failure"); }));
        QVERIFY(reads.fee([&](const QVariant& reply, bool failed) {
            QVERIFY(!failed);
            QCOMPARE(reply.toMap().value("data").toMap().value("freight").toInt(), 500);
            ++fees;
        }));
        QVERIFY(!reads.fee([](const QVariant&, bool) {}));
        QVERIFY(reads.running());
        QTRY_COMPARE(addresses + fees, 2);
        QVERIFY(!reads.running());
        QCOMPARE(requests(CheckoutReads::kFreightPath), 1);
    }

    // Reads of a village begun anew: the older answers are not told (a coupon read hears that its
    // answer did not count), and they run no more.
    void olderVillageAnswersDropped() {
        for (const QString& path : {CheckoutReads::kAddressPath, CheckoutReads::kCouponPath})
            server().setAfterHandling(server().fullPath(path), SimResponse::Mode::Held, 0, 1);
        QObject page;
        CheckoutReads reads(&page);
        reads.begin();
        int told = 0;
        QList<bool> couponFailures;
        reads.addresses([&](const QVariant&) { ++told; }, [&] { ++told; });
        reads.coupons(
            QStringLiteral("25"), [&](const QVariant&) { ++told; },
            [&](bool counts) { couponFailures << counts; });
        QTRY_COMPARE(requests(CheckoutReads::kAddressPath) + requests(CheckoutReads::kCouponPath), 2);
        QCOMPARE(server().requestsTo(CheckoutReads::kCouponPath).first().form.value("totalPrice").toString(),
                 QStringLiteral("25"));
        selectVillage(QStringLiteral("102"), QStringLiteral("竹溪苑"));
        reads.forget();
        reads.begin();
        QVERIFY(!reads.running());
        QCOMPARE(server().releaseHeld(), 2);
        QTRY_COMPARE(couponFailures.size(), 1);
        QCOMPARE(couponFailures.first(), false);
        QCOMPARE(told, 0);
        QVERIFY(!reads.running());
    }
};

NW_TEST(CheckoutReadsTest)
#include "CheckoutReadsTest.moc"
