/*
 * Checks how advert replies become LSADImage records and what the advert requests send. The record
 * slots work on JSON literals alone; the request slots start a mall server sim, call
 * LSAdvertiseNetHelper, wait on the event loop for a callback and then read back what the server
 * received. Rows of a _data slot feed the slot of the same name. init() runs before each row, so
 * the row without a village does not see the one saved by the row before it.
 */
#include "mall/home/LSADImage.h"
#include "mall/home/LSAdvertiseNetHelper.h"
#include "platform/foundation/Foundation.h"
#include "sim/http/SimRequest.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

// The adverts' requests and the records made of their replies.
class AdvertRecordsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void records_data() {
        QTest::addColumn<QByteArray>("resultList"); // JSON
        QTest::addColumn<QStringList>("images");    // contentImage of each record, "~" for a null text
        QTest::newRow("two in order")
            << QByteArray(R"([{"contentImage":"/a.png"},{"contentImage":"/b.png"}])")
            << QStringList{"/a.png", "/b.png"};
        // Of the five elements only the object makes a record; the number, string, null and nested
        // array leave no blank record behind.
        QTest::newRow("non-dictionaries skipped")
            << QByteArray(R"([1,"x",null,[],{"contentImage":"/c.png"}])") << QStringList{"/c.png"};
        // A null member and an absent one both leave contentImage a null text, but the record
        // itself is kept, so even {} counts.
        QTest::newRow("null and missing members")
            << QByteArray(R"([{"contentImage":null},{}])") << QStringList{"~", "~"};
        QTest::newRow("number as text") << QByteArray(R"([{"contentImage":12}])") << QStringList{"12"};
        QTest::newRow("empty") << QByteArray("[]") << QStringList{};
        // A lone object is not taken for a list of one, although it carries a contentImage of its
        // own.
        QTest::newRow("not a list") << QByteArray(R"({"contentImage":"/a.png"})") << QStringList{};
        QTest::newRow("null") << QByteArray("null") << QStringList{};
    }
    void records() {
        QFETCH(QByteArray, resultList);
        QFETCH(QStringList, images);
        // The added brackets make each row a JSON array, since a bare null is no document for
        // QJsonDocument; first() takes the value out again. The row "[]" thus becomes [[]] and
        // yields an empty list.
        const QVariant list = QJsonDocument::fromJson("[" + resultList + "]").toVariant().toList().first();
        const QList<LSADImage> records = LSADImage::recordsFromList(list);
        QStringList got;
        // Qt compares a null and an empty QString as equal, so the null is turned into "~" to keep
        // the two apart in the comparison below.
        for (const LSADImage& record : records)
            got << (record.contentImage.isNull() ? "~" : record.contentImage);
        QCOMPARE(got, images);
    }

    void recordFields() {
        const QVariantMap dictionary =
            QJsonDocument::fromJson(
                "{\"_id\": 77, \"channelNum\": \"PVCS02\", \"contentName\": \"x\","
                " \"redirectType\": \"HTML\", \"redirectpath\": \"http://x/y\", \"url\": \"\","
                " \"templateNum\": \"temp01\", \"channelTemplateContentList\":"
                " [{\"sequence\": \"1\", \"redirectPath\": \"0101\"}],"
                " \"subtitle\": null, \"sequence\": 3, \"unknownKey\": \"dropped\"}")
                .toVariant()
                .toMap();
        const LSADImage record = LSADImage::fromDictionary(dictionary);
        QCOMPARE(record._id, 77);
        QCOMPARE(record.channelNum, QStringLiteral("PVCS02"));
        QCOMPARE(record.redirectpath, QStringLiteral("http://x/y"));
        // An empty JSON text stays empty without becoming null, unlike a JSON null.
        QVERIFY(!record.url.isNull() && record.url.isEmpty());
        QCOMPARE(record.channelTemplateContentList.size(), 1);
        // The nested list stays raw: its elements are still maps under the reply's own spelling,
        // redirectPath, where the record's field is redirectpath.
        QCOMPARE(record.channelTemplateContentList.first().toMap().value("redirectPath").toString(),
                 QStringLiteral("0101"));
        // The whole map is compared: the number 3 is kept as the text "3", while the null subtitle
        // and unknownKey leave no entry.
        QCOMPARE(record.otherFields, (QVariantMap{{"sequence", "3"}}));
    }

    void channelCodes() {
        // The index in this list is the position handed to channelCode, so 0 gives SY01 and 8
        // gives PVCS; the order matters.
        const QStringList codes{"SY01",  "JJFW01", "JJFW02", "HSH01", "HSH02",
                                "HSH03", "HSH04",  "LMK01",  "PVCS"};
        for (int position = 0; position < codes.size(); ++position)
            QCOMPARE(LSAdvertiseNetHelper::channelCode(position), codes.at(position));
        // 9 is the first position past the list and gives an empty text.
        QCOMPARE(LSAdvertiseNetHelper::channelCode(9), QStringLiteral(""));
    }

    void requests_data() {
        QTest::addColumn<bool>("templates");
        QTest::addColumn<QString>("village"); // "" none selected
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("channel");
        QTest::newRow("home banner") << false << "101"
                                     << "advertisements"
                                     << "SY01";
        QTest::newRow("no village") << false << ""
                                    << "advertisements"
                                    << "SY01";
        QTest::newRow("templates") << true << "102"
                                   << "advertisements/templates"
                                   << "PVCS";
        QTest::newRow("templates, no village") << true << ""
                                               << "advertisements/templates"
                                               << "PVCS";
    }
    void requests() {
        QFETCH(bool, templates);
        QFETCH(QString, village);
        QFETCH(QString, path);
        QFETCH(QString, channel);
        RoleSimFixture<MallApiServerSim> mall(EndpointTable::Server::MallApi);
        mall->setPayload(path,
                         QVariantMap{{"resultList", QVariantList{QVariantMap{{"contentImage", "/a.png"}}}}});
        // With an empty village nothing is saved, so the request is built while no village is
        // selected.
        if (!village.isEmpty())
            UserInfoHelper::share()->saveSelectVillageDic(
                {{"vid", village}, {"des", "x"}, {"lat", ""}, {"lng", ""}});
        // A default QVariant is invalid, so reply turning valid is the sign that the success
        // callback ran.
        QVariant reply;
        bool failed = false;
        auto success = [&reply](const QVariant& r) { reply = r; };
        auto failure = [&failed](const FailedRequest&) { failed = true; };
        // The 0 picks SY01 as in channelCodes(). The 5 does not pick a channel that way: position
        // 5 there is HSH03, yet the template rows expect PVCS.
        if (templates)
            LSAdvertiseNetHelper::getTemplateDatas(5, success, failure);
        else
            LSAdvertiseNetHelper::getAdvertiseImage(0, success, failure);
        QTRY_VERIFY(reply.isValid());
        QVERIFY(!failed);
        // The reply as it came.
        QCOMPARE(reply.toMap().value("data").toMap().value("resultList").toList().size(), 1);
        const SimRequest request = mall->requestsTo(path).first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        // The whole body is compared, so an extra or absent key fails too. Without a village,
        // contentVillage is still sent, as an empty text.
        QCOMPARE(request.json.toMap(),
                 (QVariantMap{{"channelNum", channel}, {"channelType", "A"}, {"contentVillage", village}}));
    }

    void failureReachesOnlyTheFailureCallback() {
        RoleSimFixture<MallApiServerSim> mall(EndpointTable::Server::MallApi);
        mall->setReply(LSAdvertiseNetHelper::kAdvertsPath, SimResponse::drop());
        bool succeeded = false;
        bool failed = false;
        LSAdvertiseNetHelper::getAdvertiseImage(
            0, [&succeeded](const QVariant&) { succeeded = true; },
            [&failed](const FailedRequest&) { failed = true; });
        // Waiting for the failure first gives the next check its meaning: before the request has
        // ended, succeeded would be false anyway.
        QTRY_VERIFY(failed);
        QVERIFY(!succeeded);
    }
};

NW_TEST(AdvertRecordsTest)
#include "AdvertRecordsTest.moc"
