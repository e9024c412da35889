// The answer to the settings page's gateway scan, a UDP datagram from anyone on the home network,
// as the page reads it (PVSettingTVC::gatewayAddressOf): the first byte says where it came from
// (its value modulo 4: no sender, an IPv4 address, an IPv6 address, an IPv4 address as IPv6), the
// bytes after it the address, the rest the datagram's bytes. Whatever the bytes, nothing crashes;
// the gateway is named exactly when the datagram has a sender, by a text that reads back as the
// same address, an IPv4 one (also one that came as IPv6) in its dotted form.
#include "FuzzSupport.h"
#include "account/PVSettingTVC.h"

#include <QHostAddress>
#include <QNetworkDatagram>

namespace {
enum From { NoSender, IPv4, IPv6, IPv4AsIPv6, kFroms };

QByteArray input(From from, const QByteArray& address, const QByteArray& bytes) {
    return char(from) + address + bytes;
}
} // namespace

NW_FUZZ_SEEDS {
    const QByteArray answer = R"({"MT":"SCN","RS":"200","DA":{"MC":"5CCF7F0A1B2C"}})";
    const QByteArray lan = QByteArray::fromHex("c0a80102");
    const QByteArray linkLocal = QByteArray::fromHex("fe800000000000000211223344556677");
    const QByteArray mapped = QByteArray::fromHex("00000000000000000000ffffc0a80102");
    return {input(IPv4, lan, answer), input(IPv6, linkLocal, answer), input(IPv4AsIPv6, mapped, answer),
            input(NoSender, {}, answer), input(IPv4, QByteArray::fromHex("7f000001"), QByteArray(1, '\0'))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray all = Fuzz::bytes(data, size);
    const From from = From(quint8(all.at(0)) % kFroms);
    const qsizetype addressSize = from == NoSender ? 0 : from == IPv4 ? 4 : 16;
    if (all.size() < 1 + addressSize) return 0;
    const QByteArray address = all.mid(1, addressSize);
    QHostAddress sender;
    if (from == IPv4) {
        quint32 ipv4 = 0;
        for (char byte : address)
            ipv4 = (ipv4 << 8) | quint8(byte);
        sender = QHostAddress(ipv4);
    } else if (from != NoSender) {
        Q_IPV6ADDR ipv6;
        for (int i = 0; i < 16; ++i)
            ipv6[i] = quint8(address.at(i));
        if (from == IPv4AsIPv6) { // ::ffff:a.b.c.d whatever the bytes said before
            for (int i = 0; i < 10; ++i)
                ipv6[i] = 0;
            ipv6[10] = ipv6[11] = 0xff;
        }
        sender = QHostAddress(ipv6);
    }
    QNetworkDatagram answer(all.mid(1 + addressSize));
    answer.setSender(sender, 19763);

    const QString gateway = PVSettingTVC::gatewayAddressOf(answer);
    const bool unspecified = sender.isEqual(QHostAddress::AnyIPv6, QHostAddress::ConvertV4MappedToIPv4) ||
                             sender.isEqual(QHostAddress::AnyIPv4, QHostAddress::ConvertV4MappedToIPv4);
    FUZZ_CHECK(gateway.isEmpty() == (sender.isNull() || unspecified));
    if (gateway.isEmpty()) return 0;
    const QHostAddress named(gateway);
    FUZZ_CHECK(named.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4));
    bool isIPv4 = false;
    sender.toIPv4Address(&isIPv4);
    FUZZ_CHECK(isIPv4 == (named.protocol() == QAbstractSocket::IPv4Protocol));
    FUZZ_CHECK(isIPv4 == !gateway.contains(QLatin1Char(':')));
    return 0;
}
