/*
 * Turns the raw pieces of an HTTP request (method, target, headers, body) into a SimRequest with
 * its path, query, cookies, form fields, multipart parts and JSON already decoded.
 * SimRequest::decode() drives this: it stores the headers first, since the media type read back
 * from them decides how the body is decoded, and then fills the other fields through the static
 * decoders. The accessors afterwards only search those fields. Malformed input raises no error:
 * the field concerned stays empty or is filled with what could be read.
 */
#include "sim/http/SimRequest.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

namespace {

// An empty value that was present (filename="") must stay distinguishable from an absent one.
QString nonNull(const QString& text) {
    return text.isNull() ? QString(0, QChar()) : text;
}

// The '+' has to become a space before percent-decoding, or an encoded plus would be lost:
// "a+b%2Bc" gives "a b+c".
QString decodeFormComponent(QByteArray component) {
    component.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(component));
}

// Adds a value under a name; a repeated name collects its values in a QStringList.
void insertValue(QVariantMap& map, const QString& name, const QString& value) {
    // The type of the stored value tells how often a name came: "a=1" leaves a QString, "a=1&a=2"
    // a QStringList of "1" and "2".
    const auto it = map.find(name);
    if (it == map.end()) {
        map.insert(name, value);
        return;
    }
    QStringList values =
        it->typeId() == QMetaType::QStringList ? it->toStringList() : QStringList{it->toString()};
    values.append(value);
    *it = values;
}

struct Parameter {
    QByteArray name;  // lower case
    QByteArray value; // unquoted
};

// The parameters after the first ';' of a header value, quoted strings honoured.
QList<Parameter> parameters(const QByteArray& headerValue) {
    // Scans by hand because a quoted value may hold ';' or '='. For form-data; name="a;b";
    // filename=x.txt the result is name = a;b and filename = x.txt.
    QList<Parameter> result;
    qsizetype i = 0;
    const qsizetype n = headerValue.size();
    auto skipSpace = [&] {
        while (i < n && (headerValue[i] == ' ' || headerValue[i] == '\t'))
            ++i;
    };
    // Skip the leading value itself (which may hold a quoted string too, in theory).
    bool quoted = false;
    for (; i < n; ++i) {
        const char c = headerValue[i];
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ';') {
            break;
        }
    }
    // At the top of each round i stands on a ';' or at the end. A parameter without '=' is kept
    // with an empty value, one without a name is dropped.
    while (i < n) {
        ++i; // the ';'
        skipSpace();
        const qsizetype nameStart = i;
        while (i < n && headerValue[i] != '=' && headerValue[i] != ';')
            ++i;
        Parameter param;
        param.name = headerValue.mid(nameStart, i - nameStart).trimmed().toLower();
        if (i < n && headerValue[i] == '=') {
            ++i;
            skipSpace();
            if (i < n && headerValue[i] == '"') {
                ++i;
                while (i < n && headerValue[i] != '"') {
                    // A backslash makes the next character literal, so a quote inside the value
                    // does not end it. As the very last byte it is kept as it is.
                    if (headerValue[i] == '\\' && i + 1 < n) ++i;
                    param.value.append(headerValue[i]);
                    ++i;
                }
                // With an unterminated quote this moves i past n, which is why the loops test i <
                // n and not i != n.
                ++i; // closing quote
                while (i < n && headerValue[i] != ';')
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && headerValue[i] != ';')
                    ++i;
                param.value = headerValue.mid(valueStart, i - valueStart).trimmed();
            }
        }
        if (!param.name.isEmpty()) result.append(param);
    }
    return result;
}

// charset'language'percent-encoded (an extended parameter such as filename*).
QString decodeExtendedValue(const QByteArray& value) {
    // UTF-8''na%C3%AFve.txt splits at the two apostrophes into charset, language (ignored) and
    // bytes. Without two apostrophes the whole value is percent-decoded as UTF-8, and so is a
    // charset other than iso-8859-1.
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0) return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    const QByteArray charset = value.left(first).toLower();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1));
    if (charset == "iso-8859-1") return QString::fromLatin1(bytes);
    return QString::fromUtf8(bytes);
}

QList<SimHeader> parseHeaderBlock(const QByteArray& block) {
    QList<SimHeader> headers;
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon or without a name before it are dropped, including the empty line
        // after a final line break.
        if (colon <= 0) continue;
        headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

QByteArray findHeader(const QList<SimHeader>& headers, QByteArrayView name) {
    for (const SimHeader& header : headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0) return header.second;
    }
    return {};
}

// Expects what mediaType() delivers: lower case and without parameters. "application/problem+json"
// counts as JSON too.
bool isJsonMediaType(const QByteArray& mediaType) {
    return mediaType.endsWith("/json") || mediaType.endsWith("+json");
}

QVariant parseJson(const QByteArray& body, bool allowScalar) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) return doc.toVariant();
    if (!allowScalar) return {};
    // QJsonDocument only takes objects and arrays at the top; a JSON body may be a bare value.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &error);
    // The size check rejects a body that only becomes valid through the added brackets: 42 turns
    // into [42] and passes, but 1,2 turns into [1,2] and blank text into an empty array.
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1) return {};
    return wrapped.array().first().toVariant();
}

} // namespace

QByteArray SimRequest::header(QByteArrayView name) const {
    return findHeader(headers, name);
}

// Tells a header sent with an empty value from an absent one; header() returns an empty value for
// both.
bool SimRequest::hasHeader(QByteArrayView name) const {
    for (const SimHeader& header : headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QByteArray SimRequest::mediaType() const {
    const QByteArray value = header("Content-Type");
    const qsizetype semicolon = value.indexOf(';');
    return (semicolon < 0 ? value : value.left(semicolon)).trimmed().toLower();
}

// The first of several parts with the same name wins; without a match the result is a default
// SimPart.
SimPart SimRequest::part(const QString& name) const {
    for (const SimPart& p : parts) {
        if (p.name == name) return p;
    }
    return {};
}

// Chooses one source for the whole body: JSON counts only when no form field was decoded, and JSON
// that is no object gives an empty map.
QVariantMap SimRequest::bodyFields() const {
    return form.isEmpty() ? json.toMap() : form;
}

QString SimRequest::bodyField(const QString& name) const {
    return bodyFields().value(name).toString();
}

// Decides per field, unlike bodyFields(). The body {"a":1} sent as a urlencoded form fills json,
// but also form, with the whole text as one odd name; looking for "a" here still finds 1.
QString SimRequest::formOrJsonField(const char* name) const {
    const QString key = QLatin1String(name);
    if (form.contains(key)) return form.value(key).toString();
    return json.toMap().value(key).toString();
}

SimRequest SimRequest::decode(const QByteArray& method, const QByteArray& target,
                              const QList<SimHeader>& headers, const QByteArray& body) {
    SimRequest request;
    request.method = QString::fromLatin1(method);
    request.target = QString::fromUtf8(target);
    request.headers = headers;
    request.body = body;

    // Absolute-form targets ("http://host/path") carry the authority in front of the path.
    QByteArray pathAndQuery = target;
    if (const qsizetype scheme = target.indexOf("://"); scheme > 0 && !target.startsWith('/')) {
        const qsizetype slash = target.indexOf('/', scheme + 3);
        pathAndQuery = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (const qsizetype hash = pathAndQuery.indexOf('#'); hash >= 0) pathAndQuery.truncate(hash);
    const qsizetype question = pathAndQuery.indexOf('?');
    const QByteArray rawPath = question < 0 ? pathAndQuery : pathAndQuery.left(question);
    const QByteArray rawQuery = question < 0 ? QByteArray() : pathAndQuery.mid(question + 1);
    // Decoded only after the split at '?', so an escaped question mark stays in the path:
    // "/a%3Fb?x=1" has the path "/a?b" and the query "x=1".
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    request.query = QUrlQuery(QString::fromUtf8(rawQuery));
    // The same query in form decoding: here '+' is a space and repeated names become lists,
    // whereas QUrlQuery leaves '+' alone.
    request.queryItems = decodeForm(rawQuery);

    for (const SimHeader& header : headers) {
        if (header.first.compare("Cookie", Qt::CaseInsensitive) == 0)
            request.cookies.insert(decodeCookies(header.second));
    }

    const QByteArray media = request.mediaType();
    if (media == "application/x-www-form-urlencoded") {
        request.form = decodeForm(body);
    } else if (media == "multipart/form-data") {
        const QString boundary = headerParameter(request.header("Content-Type"), "boundary");
        request.parts = decodeMultipart(body, boundary.toUtf8());
        // Plain fields are copied into form, so that callers read them like a urlencoded body;
        // file parts stay in parts only.
        for (const SimPart& p : std::as_const(request.parts)) {
            if (!p.isFile()) insertValue(request.form, p.name, QString::fromUtf8(p.data));
        }
    }
    // Whatever the declared type, a body that is JSON is read as JSON (clients do send JSON as
    // form or plain text); bare values count only when the type says JSON.
    if (!body.isEmpty() && request.parts.isEmpty()) request.json = parseJson(body, isJsonMediaType(media));
    return request;
}

QVariantMap SimRequest::decodeForm(const QByteArray& encoded) {
    QVariantMap result;
    for (const QByteArray& pair : encoded.split('&')) {
        // Splitting an empty string yields one empty piece, so this also makes an empty query or
        // body an empty map.
        if (pair.isEmpty()) continue;
        const qsizetype equals = pair.indexOf('=');
        const QString name = decodeFormComponent(equals < 0 ? pair : pair.left(equals));
        const QString value = equals < 0 ? QString() : decodeFormComponent(pair.mid(equals + 1));
        insertValue(result, name, value);
    }
    return result;
}

// All or nothing: parts are returned only once the closing delimiter is reached. A body cut short,
// or a part without a blank line after its headers, yields an empty list even if earlier parts
// were complete.
QList<SimPart> SimRequest::decodeMultipart(const QByteArray& body, const QByteArray& boundary) {
    QList<SimPart> parts;
    if (boundary.isEmpty()) return parts;
    const QByteArray delimiter = "--" + boundary;
    const QByteArray lineDelimiter = '\n' + delimiter;
    qsizetype pos = body.startsWith(delimiter) ? 0 : body.indexOf(lineDelimiter);
    if (pos < 0) return parts;
    if (pos > 0) pos += 1; // past the '\n' that ends the preamble
    while (true) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") break; // the closing delimiter
        while (pos < body.size() && (body[pos] == ' ' || body[pos] == '\t'))
            ++pos;
        if (body.mid(pos, 2) == "\r\n") {
            pos += 2;
        } else if (body.mid(pos, 1) == "\n") {
            pos += 1;
        } else {
            return {};
        }
        // The part ends where a line break is followed by the delimiter.
        const qsizetype next = body.indexOf(lineDelimiter, pos);
        if (next < 0) return {};
        // The line break before a delimiter belongs to the delimiter, not to the data: "hi\r\n--b"
        // ends a part whose data is "hi".
        const qsizetype end = (next > pos && body[next - 1] == '\r') ? next - 1 : next;
        const QByteArray raw = body.mid(pos, end - pos);

        QByteArray headerBlock;
        QByteArray data;
        // A part that begins with a blank line has no headers. This must be tested before the
        // search for a blank line, which could otherwise find one inside the data and take what
        // precedes it for headers.
        if (raw.startsWith("\r\n")) {
            data = raw.mid(2);
        } else if (raw.startsWith('\n')) {
            data = raw.mid(1);
        } else if (const qsizetype blank = raw.indexOf("\r\n\r\n"); blank >= 0) {
            headerBlock = raw.left(blank);
            data = raw.mid(blank + 4);
        } else if (const qsizetype bare = raw.indexOf("\n\n"); bare >= 0) {
            headerBlock = raw.left(bare);
            data = raw.mid(bare + 2);
        } else {
            return {};
        }

        SimPart part;
        part.headers = parseHeaderBlock(headerBlock);
        part.data = data;
        part.contentType = QString::fromUtf8(findHeader(part.headers, "Content-Type"));
        const QByteArray disposition = findHeader(part.headers, "Content-Disposition");
        part.name = headerParameter(disposition, "name");
        part.filename = headerParameter(disposition, "filename");
        parts.append(part);
        // Steps over the '\n' only: the delimiter that ended this part also opens the next one or
        // closes the body, so the next round has to read it again.
        pos = next + 1;
    }
    return parts;
}

// Values are not percent-decoded, only stripped of one pair of surrounding quotes. A later cookie
// of the same name replaces the earlier one, and items without a name or '=' are skipped.
QVariantMap SimRequest::decodeCookies(const QByteArray& cookieHeader) {
    QVariantMap cookies;
    for (const QByteArray& item : cookieHeader.split(';')) {
        const QByteArray pair = item.trimmed();
        const qsizetype equals = pair.indexOf('=');
        if (equals <= 0) continue;
        QByteArray value = pair.mid(equals + 1).trimmed();
        // The size check keeps a value that is a single quote character from counting as both the
        // opening and the closing one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        cookies.insert(QString::fromUtf8(pair.left(equals).trimmed()), QString::fromUtf8(value));
    }
    return cookies;
}

QString SimRequest::headerParameter(const QByteArray& headerValue, const QByteArray& parameter) {
    const QByteArray name = parameter.toLower();
    const QByteArray extended = name + '*';
    QString plain;
    bool found = false;
    for (const Parameter& p : parameters(headerValue)) {
        // The extended form wins wherever it stands: with filename="a.txt"; filename*=UTF-8''b.txt
        // the result is b.txt. Among plain duplicates the first one counts, and a null string
        // means that the parameter is absent.
        if (p.name == extended) return nonNull(decodeExtendedValue(p.value));
        if (p.name == name && !found) {
            plain = nonNull(QString::fromUtf8(p.value));
            found = true;
        }
    }
    return plain;
}
