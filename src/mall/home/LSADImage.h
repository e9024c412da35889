#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// One advert or page template of the mall API server's "advertisements" replies. Each field is
// filled from the reply member of the same name; a member the reply lacks, or sends as null,
// leaves the field a null text (no "<null>" ever reaches a page). Numbers become their text.
struct LSADImage {
    QString channelNum;   // channel ("SY01", "PVCS") or mall sub-code ("PVCS01" ...)
    QString contentImage; // picture path on the image server
    QString url;          // a second picture path
    QString contentName;  // title of the page a tap opens, or of the template
    QString redirectType; // "HTML", "CATEGORY", "LIST" or "DETAIL"
    QString redirectpath; // the target of a tap
    QString templateNum;  // "temp00" ... "temp04", templates only
    // Tile dictionaries of a template, kept as dictionaries; empty when not a list.
    QVariantList channelTemplateContentList;
    qint64 _id = 0;
    // The record's other known members that no page reads, as the server sent them (text).
    QVariantMap otherFields;

    // The names of the members kept in otherFields.
    static const QStringList& otherFieldNames();

    // The record of one dictionary: members without a field are dropped.
    static LSADImage fromDictionary(const QVariantMap& dictionary);
    // One record per dictionary of a "resultList", in order; elements that are no dictionary are
    // skipped, and a value that is no list gives no records.
    static QList<LSADImage> recordsFromList(const QVariant& resultList);
};
