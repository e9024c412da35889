#include "LSADImage.h"

#include "platform/foundation/Foundation.h"

const QStringList& LSADImage::otherFieldNames() {
    static const QStringList names{
        QStringLiteral("toBeginTime"),     QStringLiteral("remainTime"),     QStringLiteral("carousel"),
        QStringLiteral("channelItemId"),   QStringLiteral("content"),        QStringLiteral("contentCity"),
        QStringLiteral("contentType"),     QStringLiteral("cutover"),        QStringLiteral("itemContentId"),
        QStringLiteral("itemType"),        QStringLiteral("limitBeginTime"), QStringLiteral("limitEndTime"),
        QStringLiteral("limitTimeType"),   QStringLiteral("location"),       QStringLiteral("marked"),
        QStringLiteral("merchant"),        QStringLiteral("sequence"),       QStringLiteral("isExist"),
        QStringLiteral("productTypeCode"), QStringLiteral("subtitle"),       QStringLiteral("templateId"),
    };
    return names;
}

LSADImage LSADImage::fromDictionary(const QVariantMap& dictionary) {
    auto text = [&dictionary](const char* key) {
        return Foundation::textOf(dictionary.value(QLatin1String(key)));
    };
    LSADImage record;
    record.channelNum = text("channelNum");
    record.contentImage = text("contentImage");
    record.url = text("url");
    record.contentName = text("contentName");
    record.redirectType = text("redirectType");
    record.redirectpath = text("redirectpath");
    record.templateNum = text("templateNum");
    const QVariant tiles = dictionary.value(QStringLiteral("channelTemplateContentList"));
    if (tiles.typeId() == QMetaType::QVariantList || tiles.typeId() == QMetaType::QStringList)
        record.channelTemplateContentList = tiles.toList();
    record._id = dictionary.value(QStringLiteral("_id")).toLongLong();
    for (const QString& name : otherFieldNames()) {
        const QString value = Foundation::textOf(dictionary.value(name));
        if (!value.isNull()) record.otherFields.insert(name, value);
    }
    return record;
}

QList<LSADImage> LSADImage::recordsFromList(const QVariant& resultList) {
    QList<LSADImage> records;
    if (resultList.typeId() != QMetaType::QVariantList) return records;
    for (const QVariant& element : resultList.toList())
        if (element.typeId() == QMetaType::QVariantMap) records << fromDictionary(element.toMap());
    return records;
}
