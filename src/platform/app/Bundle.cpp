#include "Bundle.h"

#include "platform/foundation/Singleton.h"

Bundle* Bundle::mainBundle() {
    return Singleton<Bundle>::instance();
}

void Bundle::setInfoDictionaryValue(const QString& key, const QVariant& value) {
    if (value.isValid())
        m_info.insert(key, value);
    else
        m_info.remove(key);
}

QString Bundle::shortVersionString() const {
    return m_info.value(QLatin1String(ShortVersionStringKey)).toString();
}

QString Bundle::version() const {
    return m_info.value(QLatin1String(VersionKey)).toString();
}
