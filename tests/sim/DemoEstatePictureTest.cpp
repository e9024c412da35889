/*
 * Fetches the accounts' head pictures with plain GET requests instead of UserAPI operations, and
 * checks status, content type and the decoded image. No login is made, so the pictures have to be
 * served without one. The paths come from the running server's own account list.
 */
#include "DemoEstateClient.h"
#include "net/ServerAddress.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// The head pictures of the demo estate's accounts, as "user/img/dl?path=" serves them.
class DemoEstatePictureTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<DemoEstateServer>> m_fixture;

    struct Got {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
    };

    Got get(const QString& pathAndQuery) {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(ServerAddress::baseServer() + pathAndQuery)));
        // QTRY_VERIFY returns without a value when it fails, which a function returning `Got`
        // cannot do. The lambda takes that return, so after a timeout `get` still goes on to build
        // its result.
        [&] { QTRY_VERIFY(reply->isFinished()); }();
        Got got{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
        // The reply is read before it is deleted, and deleted before the manager that is its
        // parent goes out of scope.
        delete reply;
        return got;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_fixture = std::make_unique<RoleSimFixture<DemoEstateServer>>(EndpointTable::Server::Base);
    }
    void cleanup() { m_fixture.reset(); }

    // Every account's head that names one is a PNG picture; any other path is 404.
    void heads() {
        int drawn = 0;
        for (const DemoEstate::Account& account : m_fixture->server().estate().accounts()) {
            if (account.head.isEmpty()) continue;
            const Got got = get(QStringLiteral("/user/img/dl?path=") + account.head);
            QCOMPARE(got.status, 200);
            QCOMPARE(got.contentType, QByteArray("image/png"));
            const QImage image = QImage::fromData(got.body, "PNG");
            QVERIFY2(!image.isNull(), qPrintable(account.head));
            QCOMPARE(image.size(), QSize(120, 120));
            ++drawn;
        }
        // Without this count the loop would pass even if no account named a picture.
        QCOMPARE(drawn, 2); // demo and family
        for (const QString& path : {QStringLiteral("heads/nobody.png"),
                                    QStringLiteral("heads/../demo-estate.json"), QStringLiteral("")})
            QCOMPARE(get(QStringLiteral("/user/img/dl?path=") + path).status, 404);
    }
};

NW_TEST(DemoEstatePictureTest)
#include "DemoEstatePictureTest.moc"
