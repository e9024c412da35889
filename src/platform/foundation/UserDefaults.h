#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The app's key-value settings, kept in one property-list file under the data root
// (Library/Preferences/nestwick.plist). Values are texts, numbers, booleans, dates, data,
// dictionaries and arrays (nulls inside them are kept). Every change is visible at once to every
// reader, on any thread; the file is written atomically on synchronize() and shortly after each change, so a
// crash during a write never loses the previous state. A file that cannot be read as a property
// list gives empty defaults and a log line. The file holds the session token and the login, so it
// is its owner's only (DataRoot::kSecretFilePermissions): written so, and put back so at launch.
class UserDefaults final : public QObject {
    Q_OBJECT
public:
    UserDefaults();
    ~UserDefaults() override;

    static UserDefaults* standardUserDefaults();

    QVariant objectForKey(const QString& key) const;
    // A missing (invalid) value removes the key. A value the file cannot hold (nested deeper than
    // PropertyList::MaxDepth) is refused with a log line, and the value of before stays.
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);

    // Typed readers, with the phone's conversions: a number reads as its text, a text "YES",
    // "true" or a non-zero number reads as true, a numeric text reads as its number; anything
    // else gives the empty value. Integers stop at qint64's limits (Numbers::saturatedInteger).
    QString stringForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qlonglong integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QDateTime dateForKey(const QString& key) const;

    void setBool(bool value, const QString& key) { setObject(value, key); }
    void setInteger(qlonglong value, const QString& key) { setObject(value, key); }
    void setDouble(double value, const QString& key) { setObject(value, key); }

    QVariantMap dictionaryRepresentation() const;

    // Writes the file now, unless it already holds every value (nothing changed since this
    // object last wrote it, and it is still there); false when it could not be written.
    bool synchronize();
    QString filePath() const { return m_path; }

private:
    void scheduleSave();
    // Whether `key` already holds `value`, of the same type.
    bool holds(const QString& key, const QVariant& value) const;

    QString m_path;
    mutable QMutex m_mutex; // the MQTT thread reads defaults too
    QVariantMap m_values;
    bool m_dirty = false;
    bool m_fileCurrent = false; // written by this object, with no change since
    bool m_saveQueued = false;
};
