#include "HttpTask.h"

#include <QNetworkReply>

HttpTask::HttpTask(const QString& method, const QUrl& url, Completion completion, QObject* parent)
    : QObject(parent)
    , m_method(method)
    , m_url(url)
    , m_completion(std::move(completion)) {}

void HttpTask::cancel() {
    if (!m_running || !m_reply) return;
    m_cancelled = true;
    m_reply->abort(); // finishes the reply at once; the client delivers the cancellation
}
