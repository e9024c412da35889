// The messages that an operator's web page sends through the web view's bridge, as the advert page
// reads them (LSAdViewController::commandOf, orderLine). The first byte chooses the message (its
// value modulo 8, then modulo the kinds: "0" or "1"): 0 the rest as a text message, 1 the rest as
// JSON, an object arriving as a dictionary with numbers as doubles (as the bridge hands them on),
// anything else as it reads. Whatever the message, nothing crashes, and:
// - a text's command is the text up to its first "_" (no "_" in it); a dictionary's is its "toPage";
// - an order line, when there is one, buys one piece, marks the activity, carries the message's
//   product, and its limit is "-1" (none) or a whole number of at least 1.
#include "FuzzSupport.h"
#include "mall/home/LSAdViewController.h"
#include "platform/foundation/Foundation.h"

#include <QJsonDocument>

namespace {
enum Kind { Text, Json, kKinds };

QByteArray json(const QVariantMap& message) {
    return QByteArray::number(Json) + QJsonDocument::fromVariant(message).toJson(QJsonDocument::Compact);
}

// As the bridge hands an object on: JSON numbers as doubles.
QVariant asDelivered(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            *it = asDelivered(*it);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& item : list)
            item = asDelivered(item);
        return list;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toDouble();
    default:
        return value;
    }
}

void readOrder(const QVariantMap& message) {
    const std::optional<QVariantMap> line = LSAdViewController::orderLine(message);
    if (!line) return;
    FUZZ_CHECK(line->value(QStringLiteral("productQuantity")) == QStringLiteral("1"));
    FUZZ_CHECK(line->value(QStringLiteral("isZXActivitie")) == QStringLiteral("Y"));
    FUZZ_CHECK(line->value(QStringLiteral("productId")) == message.value(QStringLiteral("productId")));
    const QString limit = line->value(QStringLiteral("limitCount")).toString();
    bool whole = false;
    const qlonglong count = limit.toLongLong(&whole);
    FUZZ_CHECK(limit == QLatin1String("-1") || (whole && count >= 1));
}
} // namespace

NW_FUZZ_SEEDS {
    const QVariantMap order{{QStringLiteral("toPage"), QStringLiteral("toOrderPage")},
                            {QStringLiteral("activitiesId"), QStringLiteral("a1")},
                            {QStringLiteral("activitiesPreferentialNumber"), 3},
                            {QStringLiteral("userBuyNumber"), 1},
                            {QStringLiteral("pic"), QStringLiteral("/mall/product-apple.png")},
                            {QStringLiteral("productId"), QStringLiteral("p1")},
                            {QStringLiteral("activitiesProductName"), QStringLiteral("红富士苹果")},
                            {QStringLiteral("activitiesProductPrice"), 990},
                            {QStringLiteral("skuCode"), QStringLiteral("p1-1")},
                            {QStringLiteral("groupName"), QStringLiteral("5斤装")}};
    QVariantMap unlimited = order;
    unlimited.insert(QStringLiteral("activitiesPreferentialNumber"), -1);
    QVariantMap usedUp = order;
    usedUp.insert(QStringLiteral("userBuyNumber"), QStringLiteral("9223372036854775807"));
    return {QByteArray::number(Text) + "login",
            QByteArray::number(Text) + "pvcs_mall",
            QByteArray::number(Text) + "toProductDetailPage",
            json(order),
            json(unlimited),
            json(usedUp),
            json({{QStringLiteral("toPage"), QStringLiteral("toProductDetailPage")},
                  {QStringLiteral("productId"), QStringLiteral("p1")},
                  {QStringLiteral("activitiesId"), QVariant::fromValue(nullptr)}}),
            QByteArray::number(Json) + "[\"toOrderPage\"]"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<Fuzz::Choice> input = Fuzz::choose(data, size, kKinds);
    if (!input) return 0;
    if (input->kind == Text) {
        const QString text = QString::fromUtf8(input->rest);
        const QString command = LSAdViewController::commandOf(text);
        FUZZ_CHECK(!command.contains(QLatin1Char('_')));
        FUZZ_CHECK(text.startsWith(command));
        return 0;
    }
    const QJsonDocument document = QJsonDocument::fromJson(input->rest);
    if (document.isNull()) return 0;
    const QVariant message = asDelivered(document.toVariant());
    const QString command = LSAdViewController::commandOf(message);
    if (message.typeId() != QMetaType::QVariantMap) {
        FUZZ_CHECK(command.isEmpty());
        return 0;
    }
    FUZZ_CHECK(command == Foundation::textOf(message.toMap().value(QStringLiteral("toPage"))));
    readOrder(message.toMap());
    return 0;
}
