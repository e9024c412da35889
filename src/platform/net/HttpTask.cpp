#include "HttpTask.h"

#include "BoundedReply.h"

HttpTask::HttpTask(const QString& method, const QUrl& url, Completion completion, QObject* parent)
    : Cancellable(parent)
    , m_method(method)
    , m_url(url)
    , m_completion(std::move(completion)) {}

void HttpTask::cancel() {
    // Ends the answer at once, and closes its connection; the client delivers the cancellation.
    if (m_running && m_answer) m_answer->abort();
}
