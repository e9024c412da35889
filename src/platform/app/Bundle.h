#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The app's bundle as pages read it: the information dictionary with the app's version strings.
// The platform knows nothing of the app, so the app puts its own values in at start-up
// (setInfoDictionaryValue); tests set the ones they need. One per process (mainBundle()).
class Bundle final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ShortVersionStringKey = "CFBundleShortVersionString";
    static constexpr const char* VersionKey = "CFBundleVersion";

    static Bundle* mainBundle();

    // The value under `key`, or an invalid QVariant when none was set.
    QVariant objectForInfoDictionaryKey(const QString& key) const { return m_info.value(key); }
    void setInfoDictionaryValue(const QString& key, const QVariant& value);
    QVariantMap infoDictionary() const { return m_info; }

    // The user-visible version ("CFBundleShortVersionString") and the build number
    // ("CFBundleVersion"); empty when the app has not set them.
    QString shortVersionString() const;
    QString version() const;

    // The path of the app's resource file "<name>.<type>" (the files compiled in under ":/", in
    // any of its folders, e.g. ":/sounds/beep.mp3"), or "" when there is none.
    QString pathForResource(const QString& name, const QString& type) const;

private:
    QVariantMap m_info;
};
