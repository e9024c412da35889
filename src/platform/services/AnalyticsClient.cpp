/*
 * Keeps custom events in memory and announces each recorded one by a signal; startWithAppkey()
 * must succeed first, because a non-empty key is what marks the client as started.
 */
#include "AnalyticsClient.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"

AnalyticsClient* AnalyticsClient::shared() {
    return Singleton<AnalyticsClient>::instance();
}

bool AnalyticsClient::startWithAppkey(const QString& appKey, ReportPolicy policy, const QString& channelId) {
    // A refused start changes nothing, so an earlier successful start stays in force.
    if (appKey.isEmpty()) {
        Log::write(QStringLiteral("analytics: start refused without an app key"));
        return false;
    }
    m_appKey = appKey;
    m_policy = policy;
    m_channelId = channelId;
    return true;
}

void AnalyticsClient::event(const QString& eventId, const QVariantMap& attributes) {
    if (!isStarted() || eventId.isEmpty()) {
        Log::write(
            QStringLiteral("analytics: event \"%1\" dropped (%2)")
                .arg(eventId, isStarted() ? QStringLiteral("no event id") : QStringLiteral("not started")));
        return;
    }
    Log::write(QStringLiteral("analytics: event %1 %2").arg(eventId, Log::describe(attributes)));
    // Appended before the signal, so a listener already finds the event in events().
    m_events.append({eventId, attributes});
    Q_EMIT eventRecorded(eventId);
}
