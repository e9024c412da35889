/*
 * Files and lists repair requests through the app's UserAPI and downloads their pictures with
 * plain GET requests. The list and submit functions send the id of the logged-in user, so a test
 * logs in before using them; downloads need no login. A filed request is read back as the first
 * row of page 1, and the paths in its "img" field are what `download` takes. Since a new server is
 * made for each test and each data row, ids and page counts start from the same data.
 */
#include "DemoEstateClient.h"
#include "sim/estate/DemoStoredFiles.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace DemoEstateClient;

namespace {
// The size and colour are what the test looks for again in the served file. The fill is needed
// because a QImage made from a size starts with uninitialised pixels.
QImage picture(const QColor& colour) {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// GET of a stored file through the image path the app uses.
struct Download {
    // Stays 0 when no HTTP answer came, since the missing attribute converts to 0; that matches
    // neither 200 nor 404.
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};
// The path is appended to the address as it stands, so a caller can add further query parameters
// after it, as "&type=1" below.
Download download(const QString& path) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(UserAPI::getHeadImageUrl() + path)));
    // The result of the wait is not used: a download that takes more than 5 s shows up in the
    // status the test compares.
    [[maybe_unused]] const bool done = QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    Download result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                    reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    delete reply;
    return result;
}

Reply listPage(const QString& pageNo) {
    return ask([&](UserAPI::Block block) {
        UserAPI::getRepairListWithUserId(userId(), QVariant(), QVariant(), QVariant(), QVariant(), pageNo,
                                         QStringLiteral("10"), block);
    });
}

// The contact name and phone number are fixed, so a test varies just the house, type, text and
// photos. The order here differs from the UserAPI call, which takes the text before the type.
Reply submit(const QString& hid, const QString& type, const QString& cnt, const QList<QImage>& photos) {
    return ask([&](UserAPI::Block block) {
        UserAPI::repairSubmitWithUserId(userId(), hid, cnt, type, QStringLiteral("王先生"),
                                        QStringLiteral("13800000001"), photos, block);
    });
}
} // namespace

// Repair requests of the demo estate: the pages of "user/ser/load", a new request through
// "user/ser/sub" with its photos, and the files "user/img/dl" serves.
class DemoEstateRepairTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_fixture.reset(); }

    // Pages of 10, newest first; past the last page, and for a user with none, the list is null.
    void pagesOfTen() {
        QCOMPARE(logIn(QStringLiteral("demo"), kDemoPassword).code(), 200);
        const Reply first = listPage("1");
        QCOMPARE(first.code(), 200);
        QCOMPARE(first.resultMap().value("pageNo").toInt(), 1);
        // The user has 12 requests: 10 on the first page and 2 on the second.
        QCOMPARE(first.resultMap().value("totalPage").toInt(), 2);
        const QVariantList rows = first.resultMap().value("result").toList();
        QCOMPARE(rows.size(), 10);
        const QVariantMap newest = rows.first().toMap();
        QCOMPARE(newest.value("cnt").toString(), QStringLiteral("卧室窗户关不严，有风灌进来。"));
        QCOMPARE(newest.value("des").toString(), QStringLiteral("栖木花园"));
        QCOMPARE(newest.value("det").toString(), QStringLiteral("一期1栋1单元101室"));
        QCOMPARE(newest.value("img").toString(), QString());
        // The paths here are relative, unlike the full addresses in the complaints' "imgUrl", so
        // they can go straight to `download`.
        QCOMPARE(rows.at(1).toMap().value("img").toString(), QStringLiteral("samples/tap_leak.png"));
        QCOMPARE(listPage("2").resultMap().value("result").toList().size(), 2);
        const Reply past = listPage("3");
        // An absent key would also read as null, so the key is looked for first: the list has to
        // be there and be null.
        QVERIFY(past.resultMap().contains("result"));
        QVERIFY(past.resultMap().value("result").isNull());

        // A second login replaces the stored user, and `listPage` then asks for guest's requests.
        QCOMPARE(logIn(QStringLiteral("guest"), kDemoPassword).code(), 200);
        const Reply none = listPage("1");
        QCOMPARE(none.resultMap().value("totalPage").toInt(), 0);
        QVERIFY(none.resultMap().value("result").isNull());
    }

    // A new request is filed in state 0 at the top of the list; its photos are kept and served.
    void newRequestWithPhotos() {
        QCOMPARE(logIn(QStringLiteral("13800000001"), kDemoPassword).code(), 200);
        // Announced before the request, because the server logs while `submit` waits. The id is 14
        // although demo's list held 12 requests, so an id is not a position in the user's list.
        QTest::ignoreMessage(
            QtInfoMsg,
            "demo estate: demo filed repair request 14 for 栖木花园一期1栋1单元101室 with 2 photo(s)");
        QCOMPARE(
            submit("6001", "1", QStringLiteral("路灯不亮"), {picture(Qt::red), picture(Qt::blue)}).code(),
            200);
        const QVariantMap filed = listPage("1").resultMap().value("result").toList().first().toMap();
        QCOMPARE(filed.value("cnt").toString(), QStringLiteral("路灯不亮"));
        QCOMPARE(filed.value("status").toInt(), 0);
        QCOMPARE(filed.value("type").toInt(), 1);
        QCOMPARE(filed.value("call").toString(), QStringLiteral("王先生"));
        // Each name holds the request's id and the photo's number from 1, in the order sent: red
        // is "14-1" and blue "14-2".
        QCOMPARE(filed.value("img").toString(), QStringLiteral("repair/14-1.jpg,repair/14-2.jpg"));
        // The second photo is fetched to show that the two were not swapped or stored as one.
        const Download photo = download("repair/14-2.jpg&type=1");
        QCOMPARE(photo.status, 200);
        QCOMPARE(photo.contentType, QByteArray("image/jpeg"));
        const QImage blue = QImage::fromData(photo.body);
        QCOMPARE(blue.size(), QSize(32, 24));
        // JPEG is lossy, so the blue channel is compared with a threshold rather than with exactly
        // 255.
        QVERIFY(blue.pixelColor(5, 5).blue() > 200);
        // Thirteen requests still fit on two pages of 10.
        QCOMPARE(listPage("1").resultMap().value("totalPage").toInt(), 2);

        // Without photos too.
        QCOMPARE(submit("6001", "3", QStringLiteral("门锁坏了"), {}).code(), 200);
        QCOMPARE(listPage("1").resultMap().value("result").toList().first().toMap().value("img").toString(),
                 QString());
    }

    // Each row breaks one rule and keeps the other values acceptable, so the message shows which
    // check refused it. House 6001 is demo's own.
    void refusals_data() {
        QTest::addColumn<QString>("hid");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("cnt");
        QTest::addColumn<int>("photos");
        QTest::addColumn<QString>("msg");
        QTest::newRow("not the user's house") << "6002"
                                              << "1"
                                              << "x" << 0 << "您未绑定该房间";
        QTest::newRow("no such house") << "99"
                                       << "1"
                                       << "x" << 0 << "房间不存在";
        // The text is a single space, so blank text has to count as none.
        QTest::newRow("no text") << "6001"
                                 << "1"
                                 << " " << 0 << "请填写报修内容";
        // Types 0 and 4 lie just outside the range: types 1 and 3 are accepted in
        // `newRequestWithPhotos`.
        QTest::newRow("type 0") << "6001"
                                << "0"
                                << "x" << 0 << "报修类型有误";
        QTest::newRow("type 4") << "6001"
                                << "4"
                                << "x" << 0 << "报修类型有误";
        // One photo over the limit of 3 that the message names.
        QTest::newRow("four photos") << "6001"
                                     << "1"
                                     << "x" << 4 << "最多上传3张图片";
    }
    void refusals() {
        QFETCH(QString, hid);
        QFETCH(QString, type);
        QFETCH(QString, cnt);
        QFETCH(int, photos);
        QFETCH(QString, msg);
        QCOMPARE(logIn(QStringLiteral("demo"), kDemoPassword).code(), 200);
        // The list constructor repeats the picture `photos` times, and 0 gives an empty list.
        const Reply reply = submit(hid, type, cnt, QList<QImage>(photos, picture(Qt::green)));
        QCOMPARE(reply.code(), 300);
        QCOMPARE(reply.msg(), msg);
        QCOMPARE(listPage("1").resultMap().value("totalPage").toInt(), 2);
    }

    // The sample pictures every demo request names are there; nothing outside them is.
    void storedFiles() {
        QStringList named;
        // Goes through every account's requests, not just demo's, so a sample picture named by
        // another account is checked as well.
        for (const DemoEstate::Account& account : m_fixture->server().estate().accounts())
            for (const DemoEstate::Repair& repair : m_fixture->server().estate().repairsOf(account.id))
                named += repair.photos;
        // With nothing collected, the loop below would check nothing and still pass.
        QVERIFY(!named.isEmpty());
        for (const QString& path : named) {
            QVERIFY2(DemoStoredFiles::samplePictures().contains(path), qPrintable(path));
            const Download file = download(path);
            QCOMPARE(file.status, 200);
            QCOMPARE(file.contentType, QByteArray("image/png"));
            QVERIFY(!QImage::fromData(file.body).isNull());
        }
        // Paths that climb out with "..", a bare folder, a photo of a request filed without one on
        // this new server, and an unknown name all have to end in 404.
        for (const QString& path : {QStringLiteral("samples/../demo-estate.json"), QStringLiteral("samples/"),
                                    QStringLiteral("../sim/demo-estate.json"),
                                    QStringLiteral("repair/1-1.jpg"), QStringLiteral("samples/nothing.png")})
            QCOMPARE(download(path).status, 404);
    }
};

NW_TEST(DemoEstateRepairTest)

#include "DemoEstateRepairTest.moc"
