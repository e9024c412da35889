#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// Why a request of HttpClient failed. The codes are the phone OS's URL-loading codes, which the
// app's pages compare with (-1001 is a time-out); kind() says the same in a form that code can
// switch over. A default-made HttpError means "no error".
class HttpError final {
public:
    enum class Kind {
        None,
        TimedOut,    // the client's time-out passed without an answer
        Cancelled,   // the request was cancelled (HttpTask::cancel, HttpClient::cancelAll)
        Network,     // no connection, connection lost, host not found, not HTTP, answer too large
        HttpStatus,  // an answer with a status outside 200-299
        ContentType, // a reply whose content type the client does not accept
        BadReply,    // a body that is not JSON (or not the JSON the client accepts)
    };

    static constexpr int kUnknownCode = -1;
    static constexpr int kCancelledCode = -999;
    static constexpr int kTimedOutCode = -1001;
    static constexpr int kUnsupportedURLCode = -1002;
    static constexpr int kCannotFindHostCode = -1003;
    static constexpr int kCannotConnectToHostCode = -1004;
    static constexpr int kConnectionLostCode = -1005;
    static constexpr int kNotConnectedCode = -1009;
    static constexpr int kBadServerResponseCode = -1011;
    static constexpr int kCannotDecodeContentCode = -1016;
    static constexpr int kDataLengthExceedsMaximumCode = -1103;
    static constexpr int kSecureConnectionFailedCode = -1200;
    static constexpr int kJsonReadCode = 3840;

    HttpError() = default;
    HttpError(Kind kind, int code, const QString& description, int httpStatus = 0,
              const QByteArray& responseBody = {});

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    QString description() const { return m_description; }
    // The HTTP status of the answer, 0 when none came.
    int httpStatus() const { return m_httpStatus; }
    // The body of a failed answer, when one came.
    QByteArray responseBody() const { return m_responseBody; }

    bool isError() const { return m_kind != Kind::None; }
    explicit operator bool() const { return isError(); }
    bool isTimedOut() const { return m_kind == Kind::TimedOut; }
    bool isCancelled() const { return m_kind == Kind::Cancelled; }

private:
    Kind m_kind = Kind::None;
    int m_code = 0;
    QString m_description;
    int m_httpStatus = 0;
    QByteArray m_responseBody;
};

Q_DECLARE_METATYPE(HttpError)
