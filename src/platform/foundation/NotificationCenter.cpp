#include "NotificationCenter.h"

#include "Singleton.h"

#include <algorithm>

NotificationCenter* NotificationCenter::defaultCenter() {
    return Singleton<NotificationCenter>::instance();
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler) {
    if (!observer || !handler) return;
    m_entries.push_back({m_nextId++, observer, name, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject* observer) {
    std::erase_if(m_entries,
                  [observer](const Entry& e) { return e.observer.isNull() || e.observer == observer; });
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name) {
    std::erase_if(m_entries, [&](const Entry& e) {
        return e.observer.isNull() || (e.observer == observer && e.name == name);
    });
}

void NotificationCenter::postNotification(const Notification& notification) {
    std::erase_if(m_entries, [](const Entry& e) { return e.observer.isNull(); });
    // Handlers may add or remove observers while we go: walk a snapshot of the ids, and call an
    // entry only while it is still registered and its observer is alive.
    std::vector<quint64> ids;
    for (const Entry& e : m_entries)
        if (e.name == notification.name) ids.push_back(e.id);
    for (quint64 id : ids) {
        auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_entries.end() || it->observer.isNull()) continue;
        Handler handler = it->handler; // the entry may be erased by the handler itself
        handler(notification);
    }
}

void NotificationCenter::post(const QString& name, const QVariant& object, const QVariantMap& userInfo) {
    postNotification({name, object, userInfo});
}

int NotificationCenter::observerCount(const QString& name) const {
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry& e) { return !e.observer.isNull() && e.name == name; }));
}
