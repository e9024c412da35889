#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Stores arrays and dictionaries in user defaults with their top-level nulls replaced by empty
// texts (nulls deeper inside stay as they are).
class LSUserDefaults final : public QObject {
    Q_OBJECT
public:
    static LSUserDefaults* defaultHelper();

    void saveArray(const QVariantList& array, const QString& key);
    void saveObject(const QVariantMap& dictionary, const QString& key);
};
