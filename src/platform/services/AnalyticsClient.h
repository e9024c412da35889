#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The client of the outside usage-analytics service: started with the app's key, a report
// policy and a channel, with or without encrypted reports; the app sends custom events with
// attributes. There are no analytics servers here: the client keeps what it would report, for
// tests and the sandbox to read (events()). Events before the start are not recorded, as the
// service drops them.
class AnalyticsClient final : public QObject {
    Q_OBJECT
public:
    enum class ReportPolicy { Batch, SendInterval };

    struct Event {
        QString eventId;
        QVariantMap attributes;
    };

    static AnalyticsClient* shared();

    // Refused (false) without an app key. An empty channel id stands for the default channel.
    bool startWithAppkey(const QString& appKey, ReportPolicy policy, const QString& channelId = {});
    void setEncryptEnabled(bool enabled) { m_encrypt = enabled; }
    void event(const QString& eventId, const QVariantMap& attributes = {});
    using QObject::event; // the object's own event handler stays reachable

    bool isStarted() const { return !m_appKey.isEmpty(); }
    QString appKey() const { return m_appKey; }
    ReportPolicy reportPolicy() const { return m_policy; }
    QString channelId() const { return m_channelId; }
    bool isEncryptEnabled() const { return m_encrypt; }
    QList<Event> events() const { return m_events; }

Q_SIGNALS:
    void eventRecorded(const QString& eventId);

private:
    QString m_appKey;
    ReportPolicy m_policy = ReportPolicy::Batch;
    QString m_channelId;
    bool m_encrypt = false;
    QList<Event> m_events;
};
