/*
 * Builds the answers of the simulated gateway as values that hold the bytes to send and the way to
 * send them. A static maker such as reply() or raw() starts an answer, and the const modifiers
 * each return a changed copy, so calls can be chained and a stored answer is never altered.
 * Nothing is sent here: the sender reads the fields and takes the bytes from pieces(). The
 * modifiers that append bytes work in call order, while the cut into pieces is worked out last,
 * over the final bytes.
 */
#include "sim/gateway/GatewayAnswer.h"

#include "platform/foundation/Foundation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

GatewayAnswer GatewayAnswer::reply(const QString& mt, const QString& rs, const QVariant& tt,
                                   const QVariant& da) {
    // The text is put together by hand because a QJsonObject sorts its keys and would write "DA"
    // before "MT".
    QString text = QStringLiteral("{\"MT\":") + Foundation::jsonQuoted(mt) + QStringLiteral(",\"RS\":") +
                   Foundation::jsonQuoted(rs);
    // Only an invalid variant leaves the member out; an empty text is still written as "TT":"".
    if (tt.isValid()) text += QStringLiteral(",\"TT\":") + Foundation::jsonQuoted(tt.toString());
    if (da.isValid()) {
        const QJsonValue value = QJsonValue::fromVariant(da);
        // QJsonDocument writes objects and arrays only; a bare value goes through an array.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Cuts off the array's own brackets: the number 5 is written as [5], three bytes, and
        // mid(1, 1) leaves 5.
        text += QStringLiteral(",\"DA\":") + QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
    }
    text += QLatin1Char('}');
    return raw(text.toUtf8());
}

GatewayAnswer GatewayAnswer::raw(const QByteArray& bytes) {
    GatewayAnswer answer;
    answer.bytes = bytes;
    return answer;
}

GatewayAnswer GatewayAnswer::silent() {
    GatewayAnswer answer;
    answer.kind = Kind::Silent;
    return answer;
}

GatewayAnswer GatewayAnswer::closed() {
    GatewayAnswer answer;
    answer.kind = Kind::CloseUnanswered;
    return answer;
}

GatewayAnswer GatewayAnswer::neverValid() {
    GatewayAnswer answer;
    answer.kind = Kind::NeverValid;
    // The text stops inside the value of "RS", so the string is never closed and no parser can
    // find a whole object. It goes out like a reply's bytes, whatever command was asked.
    answer.bytes = QByteArrayLiteral("{\"MT\":\"HDD\",\"RS\":\"2");
    return answer;
}

GatewayAnswer GatewayAnswer::endless(const QString& mt) {
    GatewayAnswer answer;
    answer.kind = Kind::Endless;
    answer.bytes = QByteArrayLiteral("{\"MT\":") + Foundation::jsonQuoted(mt).toUtf8() +
                   QByteArrayLiteral(",\"RS\":\"200\",\"DA\":{\"DL\":[");
    return answer;
}

QByteArray GatewayAnswer::endlessItems() {
    // Built once and shared by later calls. Each object ends with a comma, so batches can follow
    // each other without a break in the list.
    static const QByteArray items =
        QByteArrayLiteral(R"({"DI":"5","DN":"lamp","CT":"3","DT":"0","DS":"1","II":"0","MC":"AB12",)"
                          R"("O1":"0","O2":"0","O3":"0"},)")
            .repeated(128);
    return items;
}

GatewayAnswer GatewayAnswer::then(const QByteArray& message) const {
    GatewayAnswer copy = *this;
    copy.followUps.append(message);
    return copy;
}

GatewayAnswer GatewayAnswer::thenAfter(double seconds, const QByteArray& message) const {
    GatewayAnswer copy = then(message);
    // There is one delay for all follow-ups: then(a).thenAfter(2, b) holds back a as well as b for
    // 2 seconds.
    copy.followUpDelay = seconds;
    return copy;
}

GatewayAnswer GatewayAnswer::late(double seconds) const {
    GatewayAnswer answer = *this;
    answer.delay = seconds;
    return answer;
}

GatewayAnswer GatewayAnswer::split(int pieces, double pauseSeconds) const {
    GatewayAnswer answer = *this;
    answer.parts = std::max(1, pieces);
    answer.pause = pauseSeconds;
    return answer;
}

GatewayAnswer GatewayAnswer::nulEnded() const {
    GatewayAnswer answer = *this;
    answer.bytes.append('\0');
    return answer;
}

GatewayAnswer GatewayAnswer::mergedWith(const GatewayAnswer& next) const {
    GatewayAnswer answer = *this;
    // Only the bytes of the next answer are taken; its kind, delay, pieces and follow-ups are
    // dropped. A NUL between the two needs nulEnded() on the first one before the merge.
    answer.bytes.append(next.bytes);
    return answer;
}

// Finds the end of the first object by counting brackets, then lets Qt's parser judge that slice
// alone. In {"a":"}"}x the brace inside the string is skipped, the depth reaches 0 at index 8, and
// the nine bytes before the x are parsed.
bool GatewayAnswer::startsWithObject(const QByteArray& bytes) {
    qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    while (start < bytes.size() && QByteArray(" \t\r\n").contains(bytes.at(start)))
        ++start;
    if (start >= bytes.size() || bytes.at(start) != '{') return false;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            QJsonParseError error;
            const QJsonDocument document =
                QJsonDocument::fromJson(bytes.sliced(start, i + 1 - start), &error);
            return error.error == QJsonParseError::NoError && document.isObject();
        }
    }
    return false;
}

GatewayAnswer GatewayAnswer::thenClosed() const {
    GatewayAnswer answer = *this;
    answer.closeAfter = true;
    return answer;
}

QList<QByteArray> GatewayAnswer::pieces() const {
    // Never more pieces than bytes, so none is empty, except that an answer without bytes still
    // gives one empty piece.
    const int count = int(std::min<qsizetype>(std::max(parts, 1), std::max<qsizetype>(bytes.size(), 1)));
    QList<QByteArray> out;
    qsizetype from = 0;
    for (int i = 0; i < count; ++i) {
        // Each end is worked out from the full size, so rounding does not add up and the last
        // piece ends at the last byte: 10 bytes in 3 pieces end at 3, 6 and 10.
        const qsizetype to = bytes.size() * (i + 1) / count;
        out.append(bytes.mid(from, to - from));
        from = to;
    }
    return out;
}
