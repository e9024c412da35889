#include "door/DoorModuleFrame.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

using DoorModuleFrame::Verdict;

namespace {
constexpr int kRounds = 20000;
constexpr quint32 kDoorUser = 123456;

// The acceptance rules as the protocol states them, written apart from the code under test.
Verdict expected(const std::vector<quint8>& r, quint32 user) {
    const size_t n = r.size();
    if (n < 8 || n != size_t(r[1]) + 2) return Verdict::Dropped;
    const quint32 echoed = quint32(r[4]) | quint32(r[5]) << 8 | quint32(r[6]) << 16 | quint32(r[7]) << 24;
    if (echoed != user) return Verdict::Dropped;
    if (r[3] == 0xD1 && n >= 10) return Verdict::DoorReply;
    if (r[n - 1] == 1) return Verdict::ResultReply;
    return Verdict::Dropped;
}

std::vector<quint8> validReply(QRandomGenerator& random, quint32 user) {
    std::vector<quint8> r = {0x00, 0x00, quint8(random.bounded(256)), 0x00};
    for (int b = 0; b < 4; ++b)
        r.push_back(quint8(user >> (8 * b)));
    if (random.bounded(2) == 0) { // a door reply
        r[3] = 0xD1;
        for (quint8 byte :
             {quint8(0x00), quint8(0x00), quint8(random.bounded(256)), quint8(random.bounded(256))})
            r.push_back(byte);
    } else { // a result reply
        r[3] = 0xC5;
        r.push_back(quint8(random.bounded(2)));
    }
    r[1] = quint8(r.size() - 2);
    return r;
}

void mutate(QRandomGenerator& random, std::vector<quint8>& r) {
    const int steps = 1 + int(random.bounded(3));
    for (int s = 0; s < steps; ++s) {
        switch (random.bounded(6)) {
        case 0: // a bit flipped
            if (!r.empty()) r[random.bounded(quint32(r.size()))] ^= quint8(1u << random.bounded(8));
            break;
        case 1: // cut
            r.resize(random.bounded(quint32(r.size() + 1)));
            break;
        case 2: // lengthened
            for (quint32 i = random.bounded(1, 6); i > 0; --i)
                r.push_back(quint8(random.bounded(256)));
            break;
        case 3: // a length byte of any value
            if (r.size() > 1) r[1] = quint8(random.bounded(256));
            break;
        case 4: // another user
            if (r.size() > 7) r[4 + random.bounded(4)] = quint8(random.bounded(256));
            break;
        default: // the length byte made right again, so that the other rules decide
            if (r.size() > 1) r[1] = quint8(r.size() - 2);
            break;
        }
    }
}
} // namespace

// The reply evaluation under random input: random byte strings and valid replies bit-flipped,
// cut, lengthened, with another length byte or user. Nothing crashes, nothing past the reply is
// read, and every verdict is the one the acceptance rules give. The seed is printed; set
// NESTWICK_FUZZ_SEED to run the same inputs again.
class DoorReplyFuzzTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void randomRepliesFollowTheRules() {
        bool seeded = false;
        const quint32 seed = qEnvironmentVariable("NESTWICK_FUZZ_SEED").toUInt(&seeded);
        const quint32 used = seeded ? seed : QRandomGenerator::system()->generate();
        qInfo("DoorReplyFuzzTest seed: %u (NESTWICK_FUZZ_SEED=%u replays it)", used, used);
        QRandomGenerator random(used);
        const QByteArray user = DoorModuleFrame::userIdField(QString::number(kDoorUser));
        int accepted = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<quint8> reply;
            if (round % 2 == 0) {
                const quint32 length = random.bounded(65);
                for (quint32 i = 0; i < length; ++i)
                    reply.push_back(quint8(random.bounded(256)));
            } else {
                reply = validReply(random, kDoorUser);
                mutate(random, reply);
            }
            // The reply followed by bytes that would change the verdict if they were read: two
            // different tails must give the same verdict.
            QByteArray buffer(reinterpret_cast<const char*>(reply.data()), qsizetype(reply.size()));
            const qsizetype size = buffer.size();
            buffer.append(QByteArray::fromHex("01 D1 01 01 01 01 01 01 01 01 01 01"));
            const Verdict first = DoorModuleFrame::evaluate(QByteArrayView(buffer.constData(), size), user);
            for (qsizetype i = size; i < buffer.size(); ++i)
                buffer[i] = char(0x00);
            const Verdict second = DoorModuleFrame::evaluate(QByteArrayView(buffer.constData(), size), user);
            const Verdict rule = expected(reply, kDoorUser);
            if (first != rule || second != rule)
                QFAIL(qPrintable(QStringLiteral("seed %1, round %2, reply %3: verdicts %4/%5, rules say %6")
                                     .arg(used)
                                     .arg(round)
                                     .arg(QString::fromLatin1(buffer.left(size).toHex(' ')))
                                     .arg(int(first))
                                     .arg(int(second))
                                     .arg(int(rule))));
            if (rule != Verdict::Dropped) ++accepted;
        }
        // The mutations keep enough replies acceptable for the accepting rules to be tried too.
        QVERIFY2(accepted > kRounds / 50, qPrintable(QStringLiteral("only %1 accepted").arg(accepted)));
    }
};

NW_TEST(DoorReplyFuzzTest)
#include "DoorReplyFuzzTest.moc"
