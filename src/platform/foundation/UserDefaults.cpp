#include "UserDefaults.h"

#include "DataRoot.h"
#include "Log.h"
#include "Numbers.h"
#include "PropertyList.h"
#include "Singleton.h"
#include "Timer.h"
#include "Values.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cmath>

namespace {
// The shortest time between two writes of the file for changes (synchronize() writes at once).
constexpr double kSaveInterval = 0.25;
} // namespace

UserDefaults::UserDefaults()
    : m_path(DataRoot::filePath(QStringLiteral("Library/Preferences/nestwick.plist"))) {
    if (!QFile::exists(m_path)) return;
    // A file an earlier version left readable to others is its owner's only from now on.
    QFile::setPermissions(m_path, DataRoot::kSecretFilePermissions);
    const QVariant stored = PropertyList::readFile(m_path);
    if (stored.typeId() == QMetaType::QVariantMap) {
        m_values = stored.toMap();
    } else {
        Log::write(
            QStringLiteral("user defaults %1 cannot be read; starting with empty defaults").arg(m_path));
    }
}

UserDefaults::~UserDefaults() {
    if (m_dirty) synchronize();
}

UserDefaults* UserDefaults::standardUserDefaults() {
    return Singleton<UserDefaults>::instance();
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

QVariantMap UserDefaults::dictionaryRepresentation() const {
    QMutexLocker lock(&m_mutex);
    return m_values;
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    // The same value again is no change: nothing to check or write.
    if (holds(key, value)) return;
    // A value the file cannot hold would make every later save fail; it is refused, and the
    // value of before stays.
    bool writable = false;
    PropertyList::toXml(QVariantMap{{key, value}}, &writable);
    if (!writable) {
        Log::write(QStringLiteral("user defaults: the value for %1 cannot be stored; the previous one stays")
                       .arg(key));
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
    }
    scheduleSave();
}

bool UserDefaults::holds(const QString& key, const QVariant& value) const {
    QMutexLocker lock(&m_mutex);
    const auto stored = m_values.constFind(key);
    return stored != m_values.constEnd() && stored->typeId() == value.typeId() && *stored == value;
}

void UserDefaults::removeObjectForKey(const QString& key) {
    bool removed = false;
    {
        QMutexLocker lock(&m_mutex);
        removed = m_values.remove(key) > 0;
    }
    if (removed) scheduleSave();
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
        return v.toString();
    default:
        return {};
    }
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double number = s.toDouble(&ok);
        return ok && number != 0 && !std::isnan(number);
    }
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d != 0;
}

qlonglong UserDefaults::integerForKey(const QString& key) const {
    return Numbers::saturatedInteger(objectForKey(key));
}

double UserDefaults::doubleForKey(const QString& key) const {
    bool ok = false;
    const double d = objectForKey(key).toDouble(&ok);
    return ok ? d : 0.0;
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return Values::list(v);
}

QByteArray UserDefaults::dataForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QDateTime UserDefaults::dateForKey(const QString& key) const {
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

bool UserDefaults::synchronize() {
    {
        // The file already holds every value: nothing to write (each write waits for the disk).
        QMutexLocker lock(&m_mutex);
        if (!m_dirty && m_fileCurrent && QFile::exists(m_path)) return true;
    }
    if (!PropertyList::writeFile(m_path, dictionaryRepresentation(), DataRoot::kSecretFilePermissions)) {
        Log::write(QStringLiteral("user defaults %1 could not be written").arg(m_path));
        return false;
    }
    QMutexLocker lock(&m_mutex);
    m_dirty = false;
    m_fileCurrent = true;
    return true;
}

void UserDefaults::scheduleSave() {
    QMutexLocker lock(&m_mutex);
    m_dirty = true;
    if (m_saveQueued) return;
    m_saveQueued = true;
    // One write for a burst of changes, at the next turn of the main event loop, or at the end of
    // the save interval when the file was written within it (a flood of changes costs a few
    // writes a second, each waiting for the disk, not one each).
    const qint64 interval = Timer::milliseconds(kSaveInterval);
    const QDateTime written = QFileInfo(m_path).lastModified();
    const qint64 since = written.isValid() ? written.msecsTo(QDateTime::currentDateTime()) : interval;
    const int wait = since >= 0 && since < interval ? int(interval - since) : 0;
    // Queued first: a change may come from another thread, and the timer is the main thread's.
    QMetaObject::invokeMethod(
        this,
        [this, wait] {
            QTimer::singleShot(wait, this, [this] {
                bool dirty = false;
                {
                    QMutexLocker locker(&m_mutex);
                    m_saveQueued = false;
                    dirty = m_dirty;
                }
                if (dirty) synchronize();
            });
        },
        Qt::QueuedConnection);
}
