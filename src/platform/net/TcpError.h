#pragma once

#include <QString>

// Why a TcpClient connection ended. The codes are the phone OS's socket codes, which the app's
// code compares with: 4 a read time-out, 5 a write time-out, 7 closed by the other end, 51 the
// network (or host) is unreachable, 61 the connection was refused. A default-made TcpError means
// "no error": the connection was closed by its owner.
class TcpError final {
public:
    enum class Kind {
        None,
        BadConfig,    // the connect could not start (no host, no port, already connected)
        ReadTimeout,  // a read's time-out passed without data
        WriteTimeout, // a write's time-out passed before all its bytes went out
        Closed,       // the other end closed the connection
        Unreachable,  // no route to the network or host, or the connection attempt timed out
        Refused,      // nothing listens on that port
        HostNotFound, // the host name has no address
        Other,
    };

    static constexpr int kBadConfigCode = 1;
    static constexpr int kReadTimeoutCode = 4;
    static constexpr int kWriteTimeoutCode = 5;
    static constexpr int kClosedCode = 7;
    static constexpr int kOtherCode = 8;
    static constexpr int kHostNotFoundCode = 8;
    static constexpr int kUnreachableCode = 51;
    static constexpr int kRefusedCode = 61;

    TcpError() = default;
    TcpError(Kind kind, const QString& description);

    Kind kind() const { return m_kind; }
    int code() const;
    QString description() const { return m_description; }
    bool isError() const { return m_kind != Kind::None; }
    explicit operator bool() const { return isError(); }
    // "<description> (code <code>)" for the log; "" for no error.
    QString text() const;

private:
    Kind m_kind = Kind::None;
    QString m_description;
};
