// The push service's bytes as the link reads them (PushServiceLink::Reader): lines of one JSON
// object each, in whatever pieces the connection brings them. The first byte sets the pieces' length
// (its value + 1), the second how often the rest comes (its value modulo 32, + 1), so that a line
// can run past the longest the reader takes; the rest are the bytes. Whatever they are, nothing
// crashes, the reader never keeps more of a line than its limit, the pieces change nothing (the
// same payloads as the bytes read at once), and every payload is the JSON object of one line.
#include "FuzzSupport.h"
#include "platform/services/PushServiceLink.h"
#include "sim/push/PushServiceSim.h"

#include <QJsonDocument>
#include <QJsonObject>

NW_FUZZ_SEEDS {
    // Lines as the push service writes them: each demo message, compact JSON, one a line.
    QByteArray lines;
    for (const QString& kind : PushServiceSim::kinds())
        lines +=
            QJsonDocument::fromVariant(*PushServiceSim::demoMessage(kind)).toJson(QJsonDocument::Compact) +
            '\n';
    const QByteArray longLine = R"({"type":"9","aps":{"alert":")" + QByteArray(4000, 'x') + "\"}}\n";
    return {QByteArray("\x07\x00", 2) + lines, QByteArray("\xff\x00", 2) + lines,
            QByteArray("\x02\x00", 2) + "\r\n\n{\"type\":\"0\"}\r\nnot json\n[1]\n{\"type\":",
            QByteArray("\x40\x1f", 2) + longLine};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const qsizetype pieceLength = qsizetype(data[0]) + 1;
    const int repeats = data[1] % 32 + 1;
    const QByteArray bytes = Fuzz::bytes(data + 2, size - 2).repeated(repeats);

    PushServiceLink::Reader whole;
    const QList<QVariantMap> expected = whole.append(bytes);
    FUZZ_CHECK(whole.pending() <= PushServiceLink::Reader::kMaxLineBytes);

    PushServiceLink::Reader inPieces;
    QList<QVariantMap> payloads;
    for (qsizetype at = 0; at < bytes.size(); at += pieceLength) {
        payloads +=
            inPieces.append(QByteArrayView(bytes).sliced(at, std::min(pieceLength, bytes.size() - at)));
        FUZZ_CHECK(inPieces.pending() <= PushServiceLink::Reader::kMaxLineBytes);
    }
    FUZZ_CHECK(payloads == expected);
    FUZZ_CHECK(inPieces.pending() == whole.pending());

    // Every payload is the object of a line of the bytes, in their order.
    const QList<QByteArray> lines = bytes.split('\n');
    qsizetype line = 0;
    for (const QVariantMap& payload : payloads) {
        while (line < lines.size() &&
               QJsonDocument::fromJson(lines.at(line).trimmed()).object().toVariantMap() != payload)
            ++line;
        FUZZ_CHECK(line < lines.size() - 1); // a line that has ended
        FUZZ_CHECK(lines.at(line).size() <= PushServiceLink::Reader::kMaxLineBytes);
        ++line;
    }
    return 0;
}
