#include "net/EndpointTable.h"
#include "net/UserAPI.h"
#include "sim/Sandbox.h"
#include "sim/estate/DemoEstate.h"
#include "sim/estate/DemoPrizeFiles.h"
#include "sim/mall/DemoMall.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

namespace {
// The top-level object of a compiled-in demo file.
QVariantMap demoFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).toVariant().toMap()
                                          : QVariantMap();
}

// Every text of a value, at any depth, but for the notes ("about...") of the file.
void texts(const QVariant& value, QStringList* out) {
    if (value.typeId() == QMetaType::QString) {
        *out << value.toString();
    } else if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!it.key().startsWith(QLatin1String("about"))) texts(it.value(), out);
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : value.toList())
            texts(element, out);
    }
}

// The pieces of a text that name pictures: paths joined by ",", "|" and ";".
QStringList pieces(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,|;]"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// The image at an address, decoded (null when none came or it is no image).
QImage fetched(QNetworkAccessManager& network, const QString& address) {
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
    [[maybe_unused]] const bool done = QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    const QImage image = QImage::fromData(reply->readAll());
    reply->deleteLater();
    return image;
}

// The demo mall's picture paths ("/mall/<name>.<suffix>", given with "{image}" in front or
// without the leading "/" too) of a text.
QStringList mallPictures(const QString& text) {
    static const QRegularExpression picture(QStringLiteral("^/?mall/[A-Za-z0-9_-]+\\.[a-z]+$"));
    QStringList paths;
    for (QString piece : pieces(text)) {
        piece.remove(DemoMall::kImageOrigin);
        if (!picture.match(piece).hasMatch()) continue;
        paths << (piece.startsWith(u'/') ? piece : QLatin1Char('/') + piece);
    }
    return paths;
}

// What a demo mall picture shows: the first line of text of its drawing ("" for none).
QString label(const QString& path) {
    const QString name = path.section(u'/', -1).section(u'.', 0, 0);
    QFile drawing(QStringLiteral(":/sim/mall/%1.svg").arg(name));
    if (!drawing.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    return text.match(QString::fromUtf8(drawing.readAll())).captured(1);
}

// Whether a picture's label and a name name the same thing: one holds the other.
bool names(const QString& label, const QStringList& candidates) {
    for (const QString& candidate : candidates)
        if (!label.isEmpty() && !candidate.isEmpty() &&
            (candidate.contains(label) || label.contains(candidate)))
            return true;
    return false;
}
} // namespace

// The demo data's pictures: every one that the estate or the mall names is served by the sandbox
// as an image, and each shows what it stands for.
class DemoPicturesTest final : public QObject {
    Q_OBJECT

    QVariantMap m_mall = demoFile(DemoMall::kResourcePath);

    // A product's name and the names of the product types that hold it.
    QStringList productNames(const DemoMall& mall, const QVariantMap& product) const {
        QStringList names{product.value("productName").toString()};
        for (const QVariant& type : m_mall.value("categories").toList())
            if (mall.isOfType(product, type.toMap().value("productTypeCode").toString()))
                names << type.toMap().value("productTypeName").toString();
        return names;
    }

private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void everyPictureIsServed() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QNetworkAccessManager network;
        QStringList mallTexts;
        texts(m_mall, &mallTexts);
        QStringList checked;
        for (const QString& text : std::as_const(mallTexts))
            for (const QString& path : mallPictures(text)) {
                if (checked.contains(path)) continue;
                checked << path;
                QVERIFY2(
                    !fetched(network, EndpointTable::origin(EndpointTable::Server::Image) + path).isNull(),
                    qPrintable(path));
            }
        QVERIFY(checked.size() > 60);

        // The estate's: stored files ("heads/...", "samples/..." on "user/img/dl") and the base
        // server's own pictures of the door prizes.
        QStringList estateTexts;
        texts(demoFile(DemoEstate::kResourcePath), &estateTexts);
        static const QRegularExpression stored(QStringLiteral("^(heads|samples)/[^/]+\\.[a-z]+$"));
        static const QRegularExpression own(QStringLiteral("^\\{sandbox\\}/[^ ]+\\.(png|jpg)$"));
        int estatePictures = 0;
        for (const QString& text : std::as_const(estateTexts))
            for (const QString& piece : pieces(text)) {
                QString address;
                if (stored.match(piece).hasMatch()) address = UserAPI::getHeadImageUrl() + piece;
                if (own.match(piece).hasMatch())
                    address = QString(piece).replace(DemoPrizeFiles::kOriginPlaceholder,
                                                     EndpointTable::origin(EndpointTable::Server::Base));
                if (address.isEmpty()) continue;
                ++estatePictures;
                QVERIFY2(!fetched(network, address).isNull(), qPrintable(piece));
            }
        QVERIFY(estatePictures > 10);
    }

    // A product shows itself or its kind (its list picture, the first of several, and its page's
    // pictures); a product type itself or a type it holds; a merchant's picture is shown only with
    // that merchant; a coupon's gift picture shows the gift; a cart line or an order item shows
    // its product's picture.
    void picturesShowWhatTheyStandFor() {
        const std::optional<DemoMall> mall = DemoMall::load();
        QVERIFY(mall);
        QHash<QString, QString> pictureOf; // by product name
        for (const QVariant& value : m_mall.value("products").toList()) {
            const QVariantMap product = value.toMap();
            const QString picture = DemoMall::firstPicture(product.value("listImg"));
            pictureOf.insert(product.value("productName").toString(), picture);
            QVERIFY2(names(label(picture), productNames(*mall, product)),
                     qPrintable(product.value("productName").toString() + ": " + label(picture)));
            const QVariantMap details = m_mall.value("productDetails")
                                            .toMap()
                                            .value("products")
                                            .toMap()
                                            .value(product.value("productId").toString())
                                            .toMap();
            for (const char* key : {"displayImg", "detailImg"})
                for (const QString& path : mallPictures(details.value(key).toString()))
                    QVERIFY2(names(label(path), productNames(*mall, product)),
                             qPrintable(product.value("productName").toString() + ": " + path));
        }
        QHash<QString, QString> merchantOf; // of a service product, by its id
        for (const QVariant& merchant : m_mall.value("serviceMerchants").toMap())
            for (const QVariant& service : merchant.toMap().value("products").toList()) {
                pictureOf.insert(service.toMap().value("productName").toString(),
                                 service.toMap().value("listImg").toString());
                merchantOf.insert(service.toMap().value("id").toString(),
                                  merchant.toMap().value("merchantName").toString());
            }

        const QVariantList types = m_mall.value("categories").toList();
        for (const QVariant& value : types) {
            const QVariantMap type = value.toMap();
            QStringList held;
            for (const QVariant& other : types)
                if (other.toMap()
                        .value("productTypeCode")
                        .toString()
                        .startsWith(type.value("productTypeCode").toString()))
                    held << other.toMap().value("productTypeName").toString();
            const QString shown = label(type.value("imageUrl").toString());
            QVERIFY2(held.contains(shown),
                     qPrintable(type.value("productTypeName").toString() + ": " + shown));
        }

        // Every record, with the merchant it belongs to ("merchantName", "companyname").
        std::function<void(const QVariant&, const QString&)> walk = [&](const QVariant& value,
                                                                        const QString& owner) {
            if (value.typeId() == QMetaType::QVariantList) {
                for (const QVariant& element : value.toList())
                    walk(element, owner);
                return;
            }
            if (value.typeId() != QMetaType::QVariantMap) return;
            const QVariantMap record = value.toMap();
            const QString merchant =
                record.value("merchantName", record.value("companyname", owner)).toString();
            for (auto it = record.cbegin(); it != record.cend(); ++it) {
                if (it.key().startsWith(QLatin1String("about"))) continue;
                if (it.value().typeId() != QMetaType::QString) {
                    walk(it.value(), merchant);
                    continue;
                }
                for (const QString& path : mallPictures(it.value().toString()))
                    if (path.startsWith(QLatin1String("/mall/merchant-")))
                        QVERIFY2(label(path) == merchant, qPrintable(merchant + ": " + path));
            }
            if (record.contains("gifName") && !record.value("icon").toString().isEmpty()) {
                const QString gift = label(mallPictures(record.value("icon").toString()).value(0));
                QVERIFY2(names(gift, {record.value("gifName").toString()}),
                         qPrintable(record.value("gifName").toString() + ": " + gift));
            }
            const QString product = record.value("productName").toString();
            if (record.contains("productImg") && pictureOf.contains(product))
                QVERIFY2(record.value("productImg").toString() == pictureOf.value(product),
                         qPrintable(product + ": " + record.value("productImg").toString()));
        };
        // A service product's details belong to its merchant.
        QVariantMap rest = m_mall;
        const QVariantMap serviceDetails = rest.take("serviceProductDetails").toMap();
        walk(rest, QString());
        for (auto it = serviceDetails.cbegin(); it != serviceDetails.cend(); ++it)
            walk(it.value(), merchantOf.value(it.key()));
    }
};

NW_TEST(DemoPicturesTest)
#include "DemoPicturesTest.moc"
