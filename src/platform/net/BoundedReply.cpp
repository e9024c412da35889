#include "BoundedReply.h"

#include "platform/foundation/Timer.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

BoundedReply::BoundedReply(QNetworkReply* reply, qint64 maximumBodyBytes, double timeoutSeconds)
    : QObject(reply)
    , m_reply(reply)
    , m_maximumBodyBytes(maximumBodyBytes) {
    // Qt stops reading from the connection while this much waits unread; take() empties it.
    limitReadBuffer();
    limitOnceStarted();
    connect(reply, &QNetworkReply::redirected, this, &BoundedReply::limitOnceStarted, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedReply::checkAnnouncedLength);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedReply::take);
    if (timeoutSeconds > 0) {
        QTimer* deadline = Timer::answerTimer(timeoutSeconds, false, this, [this] { pass(Limit::Deadline); });
        connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    }
}

QByteArray BoundedReply::body() {
    take();
    // One copy at the end, none on the way: a growing array would hold old and new copies at once.
    if (m_pieces.size() > 1) m_pieces = {m_pieces.join()};
    return m_pieces.value(0);
}

void BoundedReply::limitReadBuffer() {
    if (!m_reply->isFinished()) m_reply->setReadBufferSize(kReadBufferBytes);
}

void BoundedReply::limitOnceStarted() {
    QMetaObject::invokeMethod(this, &BoundedReply::limitReadBuffer, Qt::QueuedConnection);
}

void BoundedReply::checkAnnouncedLength() {
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maximumBodyBytes) pass(Limit::BodyCap);
}

void BoundedReply::take() {
    if (m_passed != Limit::None || !m_reply->isOpen() || m_reply->bytesAvailable() == 0) return;
    m_pieces.append(m_reply->readAll());
    m_size += m_pieces.constLast().size();
    if (m_size > m_maximumBodyBytes) pass(Limit::BodyCap);
}

void BoundedReply::pass(Limit limit) {
    if (m_passed != Limit::None || m_reply->isFinished()) return;
    m_passed = limit;
    m_pieces.clear();
    m_reply->abort();
}
