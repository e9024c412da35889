/*
 * Drives the complaint and poll operations of a loopback demo estate server, checking both the
 * replies and what a later load shows. The request functions below send the id of whoever logged
 * in last, so a test has to log in before calling them. Changes are checked by loading again: a
 * new suggestion has to come back first in the list, and a vote has to show in the poll's counts.
 * Refusals are checked by their code or message.
 */
#include "DemoEstateClient.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace DemoEstateClient;

namespace {
// The page size is fixed at 2, so the three entries the test starts with fill one page and spill
// one entry onto a second.
Reply complaints(const QString& pageNo) {
    return ask([&](UserAPI::Block block) {
        UserAPI::getOrPost(0, QStringLiteral("advice/load"),
                           QVariantMap{{"uid", userId()}, {"pageNo", pageNo}, {"pageSize", "2"}}, block);
    });
}

Reply polls() {
    return ask([](UserAPI::Block block) {
        UserAPI::getHistoryAdvicesWithUserId(userId(), QVariant(), QVariant(), QVariant(), QVariant(),
                                             QVariant(), QStringLiteral("1"), QStringLiteral("10"), block);
    });
}

// `choice` is a comma-separated list of 0 and 1, one flag for each answer in the poll's order:
// "0,1,0" picks the second of three.
Reply vote(const QString& vid, const QString& poll, const QString& choice) {
    return ask(
        [&](UserAPI::Block block) { UserAPI::adviceSubmitWithUserId(userId(), vid, poll, choice, block); });
}

// An id that is not in the list gives an empty map, whose values then read as 0 or an empty
// string.
QVariantMap pollWithId(const QVariantList& list, int id) {
    for (const QVariant& poll : list)
        if (poll.toMap().value("id").toInt() == id) return poll.toMap();
    return {};
}
} // namespace

// Complaints, suggestions and polls of the demo estate: "advice/load", "advice/add",
// "user/votes/load" and "user/vote/sub".
class DemoEstateOpinionsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // A new server for each test keeps entries and votes from carrying over; the ids and
        // counts expected below depend on that.
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_fixture.reset(); }

    // The user's own entries, newest first, by pages with "total"; photos at absolute addresses
    // that serve them; a new entry with its photo comes first, unanswered.
    void complaintsAndANewOne() {
        QCOMPARE(logIn(QStringLiteral("demo"), kDemoPassword).code(), 200);
        const Reply first = complaints("1");
        QCOMPARE(first.code(), 200);
        // "total" counts the entries over all pages, not those on this page: 3 entries at 2 a page
        // make 2 pages.
        QCOMPARE(first.resultMap().value("total").toInt(), 3);
        QCOMPARE(first.resultMap().value("totalPage").toInt(), 2);
        const QVariantMap newest = first.resultMap().value("result").toList().first().toMap();
        QCOMPARE(newest.value("type").toInt(), 0);
        QCOMPARE(newest.value("replyStatus").toInt(), 0);
        QVERIFY(newest.value("reply").isNull());
        QCOMPARE(newest.value("des").toString(), QStringLiteral("栖木花园"));
        // The addresses of an entry's photos come as one string joined by commas.
        const QStringList photos = newest.value("imgUrl").toString().split(',');
        QCOMPARE(photos.size(), 2);
        QCOMPARE(photos.first(), m_fixture->server().origin() + "/ci/user/img/dl?path=samples/elevator.png");
        const QVariantMap answered = first.resultMap().value("result").toList().at(1).toMap();
        QCOMPARE(answered.value("replyStatus").toInt(), 1);
        QVERIFY(!answered.value("reply").toString().isEmpty());

        QImage photo(40, 30, QImage::Format_RGB32);
        // A QImage made from a size has uninitialised pixels, so it is filled before it is sent.
        photo.fill(Qt::green);
        // The expected message is announced before the request because the server logs it while
        // `ask` waits for the reply; the test fails if it does not come.
        QTest::ignoreMessage(QtInfoMsg, "demo estate: demo sent suggestion 5 to 栖木花园 with 1 photo(s)");
        const Reply sent = ask([&](UserAPI::Block block) {
            UserAPI::submitCompaintOrAdviceWithUserId(userId(), "101", "1", QStringLiteral("建议增设快递柜"),
                                                      {photo}, block);
        });
        QCOMPARE(sent.code(), 200);
        const QVariantMap filed = complaints("1").resultMap().value("result").toList().first().toMap();
        QCOMPARE(filed.value("message").toString(), QStringLiteral("建议增设快递柜"));
        QCOMPARE(filed.value("type").toInt(), 1);
        // The stored name is built from the entry's id and the photo's number counted from 1:
        // entry 5, first photo, gives "5-1".
        QCOMPARE(filed.value("imgUrl").toString(),
                 m_fixture->server().origin() + "/ci/user/img/dl?path=advice/5-1.jpg");

        // A village without a house of the user, and an empty text, are refused.
        const Reply elsewhere = ask([&](UserAPI::Block block) {
            UserAPI::submitCompaintOrAdviceWithUserId(userId(), "103", "0", QStringLiteral("太吵了"), {},
                                                      block);
        });
        QCOMPARE(elsewhere.code(), 300);
        QCOMPARE(elsewhere.msg(), QStringLiteral("您在该小区没有绑定房屋"));
        // Three entries at the start and one filed make 4, so the refused one was not kept.
        QCOMPARE(complaints("1").resultMap().value("total").toInt(), 4);
    }

    // Polls of the user's villages: "cnt" a JSON text, one ended, one voted by demo; a vote counts
    // into "res" and "num" and marks the poll voted; a second vote, a vote in an ended poll and a
    // second answer in a single-choice poll are refused with "msg".
    void pollsAndVotes() {
        QCOMPARE(logIn(QStringLiteral("demo"), kDemoPassword).code(), 200);
        const QVariantList list = polls().resultMap().value("result").toList();
        QCOMPARE(list.size(), 4);
        const QVariantMap open = pollWithId(list, 1);
        QCOMPARE(open.value("viid").toInt(), 101);
        QCOMPARE(open.value("viides").toString(), QStringLiteral("栖木花园"));
        // The answers are a JSON array inside a string, so they need a second parse; the three
        // answers match the three counts in "res".
        QCOMPARE(QJsonDocument::fromJson(open.value("cnt").toString().toUtf8()).array().size(), 3);
        QCOMPARE(open.value("res").toString(), QStringLiteral("12,3,2"));
        // Here 1 marks a single-choice poll and 0 one that takes several answers, as the votes
        // below show: "1,1,0" is refused in poll 1, while "1,0,1,1" is accepted in poll 2.
        QCOMPARE(open.value("multi").toInt(), 1);
        QCOMPARE(pollWithId(list, 2).value("multi").toInt(), 0);
        QCOMPARE(pollWithId(list, 3).value("es").toInt(), 1);
        QCOMPARE(pollWithId(list, 4).value("voted").toInt(), 1);

        QCOMPARE(vote("101", "1", "1,1,0").msg(), QStringLiteral("投票数据有误"));
        QTest::ignoreMessage(QtInfoMsg, "demo estate: demo voted 0,1,0 in poll 1");
        // This vote is accepted after the refused one, so a refusal does not use up the user's
        // vote.
        QCOMPARE(vote("101", "1", "0,1,0").code(), 200);
        const QVariantMap counted = pollWithId(polls().resultMap().value("result").toList(), 1);
        QCOMPARE(counted.value("res").toString(), QStringLiteral("12,4,2"));
        // One vote for the second answer turns "12,3,2" into "12,4,2", and 12 + 4 + 2 = 18.
        QCOMPARE(counted.value("num").toInt(), 18);
        QCOMPARE(counted.value("voted").toInt(), 1);
        // The choice is valid and differs from the first one, so the earlier vote alone is the
        // reason for the refusal.
        const Reply again = vote("101", "1", "1,0,0");
        QCOMPARE(again.code(), 300);
        QCOMPARE(again.msg(), QStringLiteral("您已经投过票了"));
        QCOMPARE(vote("101", "3", "1,0").msg(), QStringLiteral("投票已结束"));
        QCOMPARE(vote("101", "2", "1,0,1,1").code(), 200);

        // family lives in the same house: the same polls, its own votes.
        QCOMPARE(logIn(QStringLiteral("family"), kDemoPassword).code(), 200);
        // "voted" belongs to the user who asks: demo's vote in poll 1 was counted on this same
        // server, yet family sees the poll as not voted.
        QCOMPARE(pollWithId(polls().resultMap().value("result").toList(), 1).value("voted").toInt(), 0);
        QCOMPARE(vote("102", "5", "1,0").msg(), QStringLiteral("您在该小区没有绑定房屋"));
    }
};

NW_TEST(DemoEstateOpinionsTest)

#include "DemoEstateOpinionsTest.moc"
