/*
 * Turns the reason a connection ended into the number and the log text that callers use; the kind
 * alone picks the number, and the description is only wording.
 */
#include "TcpError.h"

TcpError::TcpError(Kind kind, const QString& description)
    : m_kind(kind)
    , m_description(description) {}

int TcpError::code() const {
    switch (m_kind) {
    case Kind::None:
        return 0;
    case Kind::BadConfig:
        return kBadConfigCode;
    case Kind::ReadTimeout:
        return kReadTimeoutCode;
    case Kind::WriteTimeout:
        return kWriteTimeoutCode;
    case Kind::Closed:
        return kClosedCode;
    case Kind::Unreachable:
        return kUnreachableCode;
    case Kind::Refused:
        return kRefusedCode;
    case Kind::HostNotFound:
        return kHostNotFoundCode;
    // Shares the number 8 with HostNotFound, so only kind() tells the two apart.
    case Kind::Other:
        return kOtherCode;
    }
    return kOtherCode;
}

QString TcpError::text() const {
    if (!isError()) return {};
    return QStringLiteral("%1 (code %2)").arg(m_description).arg(code());
}
