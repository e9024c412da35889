#pragma once

#include "HttpError.h"
#include "platform/foundation/Cancellable.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class BoundedReply;

// One request of an HttpClient, from the moment it is sent until its completion has run. The
// client owns it and deletes it after the completion; hold it through a QPointer. A busy indicator
// that waits for it (ProgressHUD::showWaitFor) cancels it, and no other request, on its "取消".
class HttpTask final : public Cancellable {
    Q_OBJECT
public:
    using Completion = std::function<void(const QVariant& responseObject, const HttpError& error)>;

    QString method() const { return m_method; }
    QUrl url() const { return m_url; }
    // Until the answer (or the failure) arrived; the completion runs just after.
    bool isRunning() const { return m_running; }
    // Stops a running request; its completion still runs, with a cancellation error.
    void cancel() override;

private:
    friend class HttpClient;
    HttpTask(const QString& method, const QUrl& url, Completion completion, QObject* parent);

    QString m_method;
    QUrl m_url;
    Completion m_completion;
    BoundedReply* m_answer = nullptr; // the task's child
    bool m_running = true;
};
