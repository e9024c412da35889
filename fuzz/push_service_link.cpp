// The push service's bytes as the link reads them (PushServiceLink::Reader): lines of one JSON
// object each, in whatever pieces the connection brings them. The first byte sets the pieces'
// length (its value + 1, times the copies below); the second makes the rest come 17 times when it
// is 240 or more (so that a line of an input of 4 KB can run past the longest the reader takes),
// else once; the rest are the bytes. Whatever they are, nothing crashes, the reader never keeps
// more of a line than its limit, the pieces change nothing (the same payloads as the bytes read at
// once), and no line gives more than one payload.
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
            QByteArray("\x40\xf0", 2) + longLine};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int repeats = data[1] >= 240 ? 17 : 1;
    const qsizetype pieceLength = (qsizetype(data[0]) + 1) * repeats;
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
    FUZZ_CHECK(payloads.size() <= bytes.count('\n'));
    return 0;
}
