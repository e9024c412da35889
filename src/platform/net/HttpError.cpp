/*
 * Stores the arguments as given; kind and code are not checked against each other.
 */
#include "HttpError.h"

HttpError::HttpError(Kind kind, int code, const QString& description, int httpStatus,
                     const QByteArray& responseBody)
    : m_kind(kind)
    , m_code(code)
    , m_description(description)
    , m_httpStatus(httpStatus)
    , m_responseBody(responseBody) {}
