/*
 * Turns decoded advert and template replies into records, with no error path: input of the wrong
 * shape yields fewer records or empty fields. recordsFromList walks a reply's list and hands each
 * dictionary to fromDictionary, which fills the named fields first and then gathers the names from
 * otherFieldNames into one map. That list of names is built once and shared by all calls.
 */
#include "LSADImage.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"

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
    LSADImage record;
    record.channelNum = Values::text(dictionary, "channelNum");
    record.contentImage = Values::text(dictionary, "contentImage");
    record.url = Values::text(dictionary, "url");
    record.contentName = Values::text(dictionary, "contentName");
    record.redirectType = Values::text(dictionary, "redirectType");
    record.redirectpath = Values::text(dictionary, "redirectpath");
    record.templateNum = Values::text(dictionary, "templateNum");
    const QVariant tiles = dictionary.value(QStringLiteral("channelTemplateContentList"));
    // A string list passes too: toList makes one element of each string. Another type, such as a
    // single dictionary, leaves the tiles empty.
    if (tiles.typeId() == QMetaType::QVariantList || tiles.typeId() == QMetaType::QStringList)
        record.channelTemplateContentList = tiles.toList();
    // A missing or unreadable id becomes 0, so 0 cannot be told from an id the server left out.
    record._id = dictionary.value(QStringLiteral("_id")).toLongLong();
    for (const QString& name : otherFieldNames()) {
        const QString value = Foundation::textOf(dictionary.value(name));
        // A name without a text gets no key at all, while an empty but non-null text is kept.
        if (!value.isNull()) record.otherFields.insert(name, value);
    }
    return record;
}

QList<LSADImage> LSADImage::recordsFromList(const QVariant& resultList) {
    QList<LSADImage> records;
    if (resultList.typeId() != QMetaType::QVariantList) return records;
    // Dictionary, text, dictionary gives two records, so a record's index can differ from its
    // element's index in the reply.
    for (const QVariant& element : resultList.toList())
        if (element.typeId() == QMetaType::QVariantMap) records << fromDictionary(element.toMap());
    return records;
}
