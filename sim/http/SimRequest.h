#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <QVariant>
#include <QVariantMap>

using SimHeader = QPair<QByteArray, QByteArray>;

// One part of a multipart/form-data body.
struct SimPart {
    QString name;
    QString filename; // null when the part carries no filename, i.e. it is a plain field
    QString contentType;
    QList<SimHeader> headers;
    QByteArray data;

    bool isFile() const { return !filename.isNull(); }
};

// One HTTP request as the simulator received it, with its body already decoded the ways the
// operator's servers would read it. A plain value: tests copy it around and compare fields.
struct SimRequest {
    int connection = 0; // serial number of the TCP connection it arrived on, counting from 1
    QString method;
    QString target;  // the request target as sent: path and query still percent-encoded
    QString path;    // the URL path, percent-decoded, without the query
    QUrlQuery query; // the query string with Qt's rules ('+' stays '+')
    // The query decoded the way a web server reads it: '+' is a space, escapes are UTF-8. A name
    // that occurs more than once maps to a QStringList of its values in order.
    QVariantMap queryItems;
    QList<SimHeader> headers; // in the order sent, names as sent
    QByteArray body;          // with any chunked transfer coding removed
    // The fields of an application/x-www-form-urlencoded body (same rules as queryItems), or the
    // non-file parts of a multipart/form-data body.
    QVariantMap form;
    QList<SimPart> parts;
    QVariant json; // the body parsed as JSON; invalid when it is not JSON
    QVariantMap cookies;

    // The first value of the header, matched case-insensitively; empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The media type of Content-Type in lower case, without parameters.
    QByteArray mediaType() const;
    // The first part of that name; a default SimPart when there is none.
    SimPart part(const QString& name) const;
    // The fields the body sends: the form's, or the JSON object's when there is no form.
    QVariantMap bodyFields() const;
    // One of those fields as text; empty when absent.
    QString bodyField(const QString& name) const;
    // A field as text, from the form when the form has it, else from the JSON object.
    QString formOrJsonField(const char* name) const;

    // Builds the record of a parsed request: splits the target, reads the cookies and decodes
    // the body according to its content type.
    static SimRequest decode(const QByteArray& method, const QByteArray& target,
                             const QList<SimHeader>& headers, const QByteArray& body);

    // name=value&... with '+' as a space and percent escapes read as UTF-8.
    static QVariantMap decodeForm(const QByteArray& encoded);
    // The parts of a multipart body; empty when the body does not follow the boundary.
    static QList<SimPart> decodeMultipart(const QByteArray& body, const QByteArray& boundary);
    // "a=1; b=2" into a map; surrounding quotes of a value are removed.
    static QVariantMap decodeCookies(const QByteArray& cookieHeader);
    // The value of a parameter of a header such as Content-Type or Content-Disposition
    // (`form-data; name="x"`); null when the parameter is absent.
    static QString headerParameter(const QByteArray& headerValue, const QByteArray& parameter);
};

Q_DECLARE_METATYPE(SimRequest)
