/*
 * Finds the end of the first JSON object in a stream of byte pieces by tracking bracket depth and
 * string state, then decodes just that stretch. append moves the state from Reading to Whole or
 * Refused, and both hold until clear resets the scan.
 */
#include "GatewayAnswerReader.h"

#include "GatewayCodec.h"

#include <algorithm>

namespace {
const QByteArray kByteOrderMark = QByteArrayLiteral("\xef\xbb\xbf");

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

GatewayAnswerReader::GatewayAnswerReader(qsizetype capacity) {
    m_bytes.reserve(capacity);
}

void GatewayAnswerReader::clear() {
    m_state = State::Reading;
    m_bytes.clear();
    m_scanned = 0;
    m_started = false;
    m_depth = 0;
    m_inString = false;
    m_escaped = false;
    m_answer.clear();
    m_refusal.clear();
}

// Assigning a new array lets go of the gathered bytes.
void GatewayAnswerReader::refuse(const QString& why) {
    m_state = State::Refused;
    m_refusal = why;
    m_bytes = QByteArray();
}

GatewayAnswerReader::State GatewayAnswerReader::append(const QByteArray& data) {
    if (m_state != State::Reading) return m_state;
    // Kept up to one byte past the limit: an answer cannot end later than that.
    m_bytes += data.first(std::min(data.size(), kMaxBytes + 1 - m_bytes.size()));
    const char* bytes = m_bytes.constData();
    // The extra byte only marks an overlong answer and is never scanned; a value ending exactly at
    // the limit is still accepted.
    const qsizetype end = std::min(m_bytes.size(), kMaxBytes);
    qsizetype i = m_scanned;
    // While only part of a byte-order mark has come, m_scanned stays 0, so the next piece repeats
    // the test from the start.
    if (!m_started) {
        if (i == 0 && m_bytes.startsWith(kByteOrderMark))
            i = kByteOrderMark.size();
        else if (i == 0 && kByteOrderMark.startsWith(m_bytes))
            return m_state; // perhaps the start of a byte-order mark
        while (i < end && isWhiteSpace(bytes[i]))
            ++i;
        if (i < end) {
            if (bytes[i] != '{') {
                refuse(QStringLiteral("no JSON object"));
                return m_state;
            }
            m_started = true;
        }
    }
    // In {"a":"}"} the first closing brace lies inside a string and is ignored; the last one
    // brings the depth from 1 to 0.
    for (; m_started && i < end; ++i) {
        const char c = bytes[i];
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{' || c == '[') {
            // Bracket kinds are not matched against each other; a mixed-up pair is left for the
            // decoder to judge.
            ++m_depth;
        } else if ((c == '}' || c == ']') && --m_depth == 0) {
            // The first value is whole: decoded once, and only it.
            const std::optional<QVariantMap> answer = GatewayCodec::decode(m_bytes.first(i + 1));
            if (!answer) {
                refuse(QStringLiteral("no JSON object"));
                return m_state;
            }
            m_state = State::Whole;
            m_answer = *answer;
            m_bytes = QByteArray();
            return m_state;
        }
    }
    // Saved so the next piece resumes here, even in the middle of a string or escape.
    m_scanned = i;
    if (m_bytes.size() > kMaxBytes) refuse(QStringLiteral("longer than %1 bytes").arg(kMaxBytes));
    return m_state;
}
