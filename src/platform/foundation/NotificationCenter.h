#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

// One app-wide notification: its name, the object it concerns (any value, a QObject* included)
// and a user-info dictionary.
struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;

    QObject* objectPointer() const { return object.value<QObject*>(); }
};

// Named app-wide notifications. Observers are called synchronously, in the order they were added,
// on the thread that posts. An observer is dropped when its QObject is destroyed, so a page that
// goes away never hears a notification again.
class NotificationCenter final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter* defaultCenter();

    void addObserver(QObject* observer, const QString& name, Handler handler);
    void removeObserver(QObject* observer);
    void removeObserver(QObject* observer, const QString& name);

    void postNotification(const Notification& notification);
    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    // How many live observers listen for `name` (for tests and diagnostics).
    int observerCount(const QString& name) const;

private:
    struct Entry {
        quint64 id;
        QPointer<QObject> observer;
        QString name;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};
