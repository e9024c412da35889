/*
 * Sends requests through seven named request forms to a simulated mall REST server and checks both
 * ends: what the server received and which callback got what. A form's name picks the helper call
 * in send, the HTTP method in methodOf and the expectations in the tests, so the three must agree.
 * Tests that need a certain answer plant it on the server before sending, under the same method
 * and path, and then wait on the recorder before reading it. The server is built anew for each
 * test row.
 */
#include "shell/LSDefaultHTTPHelper.h"
#include "MallRestRecorder.h"
#include "net/EndpointTable.h"
#include "net/MallRequest.h"
#include "platform/foundation/Foundation.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "sim/mall/MallRestServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTest>

using TestSupport::json;

namespace {
// One request through the named form of LSDefaultHTTPHelper to the path.
void send(const QString& form, const QString& path, MallRestRecorder& recorder) {
    const QString url = MallRequest::restUrl(path);
    const QVariantMap fields{{QStringLiteral("k"), QStringLiteral("v")}};
    // GET and DELETE report a failure through the failed request, POST and PATCH through an error.
    // DELETE has no branch of its own: a name that matches none of the others ends up there.
    if (form == QLatin1String("GET"))
        LSDefaultHTTPHelper::getDataJsonWithURL(url, recorder.success(), recorder.failedRequest());
    else if (form == QLatin1String("GET fields"))
        LSDefaultHTTPHelper::getDataJsonWithURL(url, fields, recorder.success(), recorder.failedRequest());
    else if (form == QLatin1String("GET quiet"))
        LSDefaultHTTPHelper::getNoNSJSONWithURL(url, fields, recorder.success(), recorder.failedRequest());
    else if (form == QLatin1String("POST"))
        LSDefaultHTTPHelper::postWithURL(url, fields, recorder.success(), recorder.failedWithError());
    else if (form == QLatin1String("POST doc"))
        LSDefaultHTTPHelper::postDataJsonWithURL(url, fields, recorder.success(), recorder.failedWithError());
    else if (form == QLatin1String("PATCH"))
        LSDefaultHTTPHelper::PATCHWith(url, fields, recorder.success(), recorder.failedWithError());
    else
        LSDefaultHTTPHelper::DELETEDataJsonWithURL(url, recorder.success(), recorder.failedRequest());
}

// Maps a form to the method on the wire: "GET quiet" gives GET and "POST doc" gives POST, while
// PATCH and DELETE are already method names.
QString methodOf(const QString& form) {
    if (form.startsWith(QLatin1String("GET"))) return QStringLiteral("GET");
    if (form.startsWith(QLatin1String("POST"))) return QStringLiteral("POST");
    return form;
}

// These forms carry their fields in a form body and hand their failure callback an error. The
// others are checked through the failed request instead.
bool isPostOrPatch(const QString& form) {
    return form.startsWith(QLatin1String("POST")) || form == QLatin1String("PATCH");
}

// The spelling must match the comparisons in send. A new form needs a branch there, and methodOf
// must still return its method.
const QStringList kForms{"GET", "GET fields", "GET quiet", "POST", "POST doc", "PATCH", "DELETE"};
} // namespace

// The mall REST reply rule and the seven request forms, over sockets to the simulator.
class LSDefaultHTTPHelperTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_fixture = std::make_unique<RoleSimFixture<MallRestServerSim>>(EndpointTable::Server::MallRest);
        // Borrowed from the fixture, so it may be used only until cleanup destroys the fixture.
        m_rest = &m_fixture->server();
    }
    void cleanup() { m_fixture.reset(); }

    // Each form sends its method, its fields where they belong, and nothing of the app's own.
    void formsSendWhatTheyAreGiven_data() {
        QTest::addColumn<QString>("form");
        for (const QString& form : kForms)
            QTest::newRow(qPrintable(form)) << form;
    }
    void formsSendWhatTheyAreGiven() {
        QFETCH(QString, form);
        // Switched on beforehand so that the last check can tell the forms apart: after the reply
        // it must still be on for each form except "GET quiet", which has to leave it off.
        NetworkActivityIndicator::setVisible(true);
        MallRestRecorder recorder;
        send(form, QStringLiteral("orders/7"), recorder);
        QVERIFY(recorder.wait());
        const SimRequest request = m_rest->lastRequest();
        QCOMPARE(request.method, methodOf(form));
        QCOMPARE(request.path, QStringLiteral("/orders/7"));
        // The plain GET and DELETE calls take no fields, so the server must see an empty map for
        // them.
        const bool withFields = form != QLatin1String("GET") && form != QLatin1String("DELETE");
        const QVariantMap expected = withFields ? QVariantMap{{"k", "v"}} : QVariantMap();
        // GET fields travel in the query, the others in the body. For DELETE this checks that the
        // body holds no fields.
        QCOMPARE(form.startsWith(QLatin1String("GET")) ? request.queryItems : request.form, expected);
        if (isPostOrPatch(form))
            QCOMPARE(request.mediaType(), QByteArray("application/x-www-form-urlencoded"));
        QVERIFY(!request.hasHeader("Cookie"));
        QCOMPARE(NetworkActivityIndicator::isVisible(), form != QLatin1String("GET quiet"));
    }

    // getDes takes nothing and does nothing: no request, the reply rule as before.
    void getDesDoesNothing() {
        const LSDefaultHTTPHelper helper;
        const QVariant reply = json(R"({"statusCode":"000000","doc":[{"a":1}],"statusMsg":"x"})");
        // Despite its name, isStatusCode returns the payload of the reply, here the doc array, and
        // not a flag.
        const QVariant before = helper.isStatusCode(reply);
        helper.getDes();
        QCOMPARE(helper.isStatusCode(reply), before);
        QCOMPARE(before, json(R"([{"a":1}])"));
        // Holds because init has just built a new server, so requests of earlier tests cannot be
        // in its list.
        QVERIFY(m_rest->requests().isEmpty());
    }

    // The reply rule through the forms: what reaches which callback.
    void replyRule_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QString>("called"); // "success", "failure"
        // Compared only when success is expected; failure rows leave it invalid.
        QTest::addColumn<QVariant>("result");

        // An invalid QVariant stands for no result at all, which is different from a JSON null,
        // written Foundation::null() below.
        const QVariant nothing;
        // Cleaning turns a null inside an object of the array into an empty text, so "a" becomes
        // "" and "b" stays 1.
        QTest::newRow("data array cleaned")
            << "GET" << json(R"({"statusCode":"000000","data":[{"a":null,"b":1}]})") << "success"
            << json(R"([{"a":"","b":1}])");
        // Only nulls inside objects are replaced: the null that is itself an element stays null,
        // while {"a":null} becomes {"a":""}.
        QTest::newRow("non-object elements kept")
            << "GET" << json(R"({"statusCode":"000000","data":[1,null,"x",{"a":null}]})") << "success"
            << json(R"([1,null,"x",{"a":""}])");
        QTest::newRow("doc") << "GET" << json(R"({"statusCode":"000000","doc":{"k":"v"}})") << "success"
                             << json(R"({"k":"v"})");
        // Cleaning reaches objects within an array; when data is itself an object, its null is
        // kept.
        QTest::newRow("data object not cleaned")
            << "GET fields" << json(R"({"statusCode":"000000","data":{"k":null}})") << "success"
            << json(R"({"k":null})");
        // An empty data array still wins over a filled doc, because the key being there decides,
        // not its content.
        QTest::newRow("data before doc")
            << "DELETE" << json(R"({"statusCode":"000000","data":[],"doc":{"k":1}})") << "success"
            << json("[]");
        QTest::newRow("null data counts, POST") << "POST" << json(R"({"statusCode":"000000","data":null})")
                                                << "success" << QVariant(Foundation::null());
        QTest::newRow("null data counts, PATCH") << "PATCH" << json(R"({"statusCode":"000000","data":null})")
                                                 << "success" << QVariant(Foundation::null());
        // The code must be the text "000000". A numeric 0 counts as a refusal, so data is ignored
        // and the message "m0" becomes the result.
        QTest::newRow("number 0 fails") << "GET" << json(R"({"statusCode":0,"data":[1],"statusMsg":"m0"})")
                                        << "success" << QVariant(QStringLiteral("m0"));
        QTest::newRow("text 0 fails") << "POST" << json(R"({"statusCode":"0","data":[1],"statusMsg":"m1"})")
                                      << "success" << QVariant(QStringLiteral("m1"));
        // A refusal with a message arrives through the success callback as a plain text, so
        // callers must look at the type of the result to tell it from a payload.
        QTest::newRow("refusal message to success")
            << "PATCH" << json(R"({"statusCode":"100002","statusMsg":"库存不足"})") << "success"
            << QVariant(QStringLiteral("库存不足"));
        // This form ignores data even under a success code: with no doc to read, it passes on the
        // message instead.
        QTest::newRow("form POST reads doc only")
            << "POST doc" << json(R"({"statusCode":"000000","data":[1],"statusMsg":"无doc"})") << "success"
            << QVariant(QStringLiteral("无doc"));
        QTest::newRow("form POST doc") << "POST doc" << json(R"({"statusCode":"000000","doc":[{"a":null}]})")
                                       << "success" << json(R"([{"a":""}])");
        QTest::newRow("no payload, GET")
            << "GET" << json(R"({"statusCode":"000000"})") << "success" << nothing;
        QTest::newRow("no payload, DELETE")
            << "DELETE" << json(R"({"statusCode":"000000"})") << "success" << nothing;
        QTest::newRow("refusal without message, GET")
            << "GET" << json(R"({"statusCode":"999999"})") << "success" << nothing;
        // Valid JSON that is not an object has neither code nor payload, and GET still calls
        // success with nothing.
        QTest::newRow("not an envelope, GET") << "GET" << json("[1,2]") << "success" << nothing;
        // The POST and PATCH forms always answer: a success without payload or message is a
        // success, a refusal without message a failure.
        for (const char* form : {"POST", "POST doc", "PATCH"}) {
            QTest::addRow("no payload, %s", form)
                << form << json(R"({"statusCode":"000000"})") << "success" << nothing;
            QTest::addRow("refusal without message, %s", form)
                << form << json(R"({"statusCode":"100001"})") << "failure" << nothing;
            // A missing code is treated like a refusal: data is there but is not delivered, and
            // without a message the failure side is called.
            QTest::addRow("missing code, %s", form)
                << form << json(R"({"data":[1]})") << "failure" << nothing;
        }
    }
    void replyRule() {
        QFETCH(QString, form);
        QFETCH(QVariant, reply);
        QFETCH(QString, called);
        QFETCH(QVariant, result);
        // The server matches on the HTTP method, so the form name is translated first.
        m_rest->setReply(methodOf(form), QStringLiteral("r"), SimResponse::json(reply));
        MallRestRecorder recorder;
        send(form, QStringLiteral("r"), recorder);
        QVERIFY(recorder.wait());
        if (called == QLatin1String("success")) {
            QCOMPARE(recorder.successes, 1);
            // Validity and null are compared separately, so no result, a JSON null and an ordinary
            // value cannot pass for one another.
            QCOMPARE(recorder.result.isValid(), result.isValid());
            QCOMPARE(Foundation::isNull(recorder.result), Foundation::isNull(result));
            QCOMPARE(recorder.result, result);
        } else {
            QCOMPARE(recorder.failures, 1);
            // The reply itself arrived as readable JSON, so the refusal is reported as a bad reply
            // with a fixed text.
            QCOMPARE(recorder.error.kind(), HttpError::Kind::BadReply);
            QCOMPARE(recorder.error.description(), LSDefaultHTTPHelper::kRefusedText);
        }
    }

    // No answer, an HTTP error or a body that is not JSON reach the failure side only: the failed
    // request for GET and DELETE, the error for POST and PATCH.
    void transferFailures_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("kind");
        // Seven forms with four answers each give 28 rows.
        for (const QString& form : kForms) {
            QTest::addRow("%s, dropped", qPrintable(form)) << form << "drop" << int(HttpError::Kind::Network);
            QTest::addRow("%s, HTTP 500", qPrintable(form))
                << form << "500" << int(HttpError::Kind::HttpStatus);
            QTest::addRow("%s, not JSON", qPrintable(form))
                << form << "not JSON" << int(HttpError::Kind::BadReply);
            QTest::addRow("%s, HTML", qPrintable(form))
                << form << "HTML" << int(HttpError::Kind::ContentType);
        }
    }
    void transferFailures() {
        QFETCH(QString, form);
        QFETCH(QString, answer);
        QFETCH(int, kind);
        // Stays a drop unless one of the branches below replaces it, which is how the "drop" rows
        // get their answer.
        SimResponse response = SimResponse::drop();
        // The body is a complete success reply, so only the status 500 can make this a failure.
        if (answer == QLatin1String("500"))
            response = SimResponse::json(json(R"({"statusCode":"000000","data":[]})"), 500);
        else if (answer == QLatin1String("not JSON"))
            response = SimResponse::bytes("{statusCode:", "application/json");
        else if (answer == QLatin1String("HTML"))
            response = SimResponse::bytes("<html></html>", "text/html");
        m_rest->setReply(methodOf(form), QStringLiteral("orders"), response);
        MallRestRecorder recorder;
        send(form, QStringLiteral("orders"), recorder);
        QVERIFY(recorder.wait());
        QCOMPARE(recorder.successes, 0);
        QCOMPARE(recorder.failures, 1);
        // Checked for each form, so the failed request that GET and DELETE hand over must bring
        // the error kind as well.
        QCOMPARE(int(recorder.error.kind()), kind);
        // Only GET and DELETE hand back the failed request, so its method and path are checked for
        // them alone.
        if (!isPostOrPatch(form)) {
            QCOMPARE(recorder.request.method, methodOf(form));
            QCOMPARE(recorder.request.url.path(), QStringLiteral("/orders"));
        }
    }

private:
    // Owns the simulated server; m_rest points into it.
    std::unique_ptr<RoleSimFixture<MallRestServerSim>> m_fixture;
    MallRestServerSim* m_rest = nullptr;
};

NW_TEST(LSDefaultHTTPHelperTest)
#include "LSDefaultHTTPHelperTest.moc"
