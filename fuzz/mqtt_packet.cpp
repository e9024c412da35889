// The simulated broker's MQTT packet reader (MqttPacket::parse), read as the broker reads a
// connection: packet after packet from the front of the bytes. Whatever the bytes, reading never
// crashes, a whole packet consumes at least its two header bytes and no more than there are, and
// a packet read back from its own serialization has the same fields.
#include "FuzzSupport.h"
#include "sim/broker/MqttPacket.h"

NW_FUZZ_SEEDS {
    return {
        MqttPacket::connect(QStringLiteral("app-10001"), true, 60).serialize(),
        MqttPacket::connect(QStringLiteral("app-10001"), false, 30, true).serialize() +
            MqttPacket::subscribe(1, QStringLiteral("gw/00000000000001016001/#"), 1).serialize(),
        MqttPacket::publish(QStringLiteral("gw/cmd"), R"({"MT":"SCN","RS":"200"})", 1).serialize() +
            MqttPacket::of(MqttPacket::Type::Pingreq).serialize(),
        MqttPacket::connack(0).serialize() + MqttPacket::of(MqttPacket::Type::Disconnect).serialize(),
        QByteArray("\x30\xff\xff\xff\xff\x7f", 6), // a remaining length longer than four bytes allow
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = Fuzz::bytes(data, size);
    while (!bytes.isEmpty()) {
        MqttPacket packet;
        qsizetype consumed = 0;
        const MqttPacket::Parse result = MqttPacket::parse(bytes, packet, consumed);
        if (result != MqttPacket::Parse::Complete) break;
        FUZZ_CHECK(consumed >= 2 && consumed <= bytes.size());
        MqttPacket again;
        qsizetype againConsumed = 0;
        const QByteArray serialized = packet.serialize();
        FUZZ_CHECK(MqttPacket::parse(serialized, again, againConsumed) == MqttPacket::Parse::Complete);
        FUZZ_CHECK(againConsumed == serialized.size());
        FUZZ_CHECK(MqttPacket::sameFields(packet, again));
        bytes.remove(0, consumed);
    }
    return 0;
}
