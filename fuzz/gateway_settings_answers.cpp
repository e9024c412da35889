// What the gateway answers on its administration channel and the cloud to the gateway query, as
// the gateway settings pages and the add-gateway page read them. The first byte chooses the
// reader (its value modulo 8, then modulo 4: "0" to "3" in the corpus), the rest is the answer:
// 0 the channel's answer, in pieces of every length as the connection brings them
//   (GatewayAnswerReader), then how the channel shows and posts it (PVAPSetHelper::shownFor);
// 1 the answer to the settings login as the settings login page takes the settings from it
//   (PVAPSetingVC::settingsOf);
// 2 a message on the settings menu (PVNewAPSetHomePageVC::reactionTo);
// 3 the cloud's answer to the gateway query, a JSON reply, on the add-gateway page
//   (PVMainAddAPVC::gatewayKnown).
// Whatever the bytes, nothing crashes; the pieces change nothing of the answer; an answer is
// posted exactly when it has no "TT" and "RS" "200", or a "TT" and "RS" "201", and shows its "TT";
// settings come only from the login's answer, and are its "DA"; the menu goes back only on an
// answer to one of its own messages that the gateway took, and shows no text that is not the
// answer's "TT"; the gateway is known exactly on "ret" 200.
#include "FuzzSupport.h"
#include "gateway/GatewayAnswerReader.h"
#include "gateway/GatewayCodec.h"
#include "gateway/PVAPSetHelper.h"
#include "gateway/PVAPSetingVC.h"
#include "gateway/PVMainAddAPVC.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/foundation/Foundation.h"

#include <QJsonDocument>

namespace {
enum Kind { ChannelAnswer, SettingsLogin, SettingsMenu, CloudQuery, kKinds };

QString textOf(const QVariantMap& message, const char* key) {
    return Foundation::textOf(message.value(QString::fromLatin1(key)));
}

// The answer the reader makes of `bytes` given in pieces of `piece` bytes.
std::optional<QVariantMap> readInPieces(const QByteArray& bytes, qsizetype piece) {
    GatewayAnswerReader reader;
    GatewayAnswerReader::State state = GatewayAnswerReader::State::Reading;
    for (qsizetype at = 0; at < bytes.size() && state == GatewayAnswerReader::State::Reading; at += piece)
        state = reader.append(bytes.mid(at, piece));
    if (state != GatewayAnswerReader::State::Whole) return std::nullopt;
    return reader.answer();
}

void channelAnswer(const QByteArray& bytes) {
    const std::optional<QVariantMap> whole = readInPieces(bytes, std::max<qsizetype>(1, bytes.size()));
    for (const qsizetype piece : {qsizetype(1), qsizetype(7)})
        FUZZ_CHECK(readInPieces(bytes, piece) == whole);
    if (!whole) return;
    const PVAPSetHelper::Shown shown = PVAPSetHelper::shownFor(*whole);
    const QString text = textOf(*whole, "TT");
    const QString result = textOf(*whole, "RS");
    FUZZ_CHECK(shown.text == text);
    FUZZ_CHECK((shown.look == PVAPSetHelper::Shown::Look::Dismissed) == text.isEmpty());
    FUZZ_CHECK(shown.posted == (text.isEmpty() ? result == QLatin1String("200") : result == QLatin1String("201")));
    FUZZ_CHECK(shown.look != PVAPSetHelper::Shown::Look::Success || shown.posted);
}

void settingsLogin(const QVariantMap& message) {
    const std::optional<QVariantMap> settings = PVAPSetingVC::settingsOf(message);
    FUZZ_CHECK(settings.has_value() == (textOf(message, "MT") == PVAPSetHelper::kLogin));
    if (settings) FUZZ_CHECK(*settings == message.value(QStringLiteral("DA")).toMap());
}

void settingsMenu(const QVariantMap& message) {
    using Kind = PVNewAPSetHomePageVC::Reaction::Kind;
    const PVNewAPSetHomePageVC::Reaction reaction = PVNewAPSetHomePageVC::reactionTo(message);
    const QString type = textOf(message, "MT");
    const QString result = textOf(message, "RS");
    const bool own = QStringList{PVNewAPSetHomePageVC::kUploadUserData, PVAPSetHelper::kFactoryReset, PVAPSetHelper::kReboot,
                                 PVAPSetHelper::kUnbind}
                         .contains(type);
    FUZZ_CHECK((reaction.kind == Kind::CheckNetwork) == (type == QLatin1String("NoAPReply")));
    FUZZ_CHECK(reaction.kind == Kind::None || reaction.kind == Kind::CheckNetwork || own);
    if (reaction.kind == Kind::Error || reaction.kind == Kind::Success)
        FUZZ_CHECK(!reaction.text.isEmpty() && reaction.text == textOf(message, "TT"));
    if (reaction.kind == Kind::Error) FUZZ_CHECK(result == QLatin1String("300") && !reaction.back);
    if (reaction.back) FUZZ_CHECK(own && result != QLatin1String("300"));
    if (reaction.back && reaction.kind == Kind::Dismiss)
        FUZZ_CHECK(result == QLatin1String("200") || result == QLatin1String("201"));
}

void cloudQuery(const QByteArray& bytes) {
    const QVariant reply = QJsonDocument::fromJson(bytes).toVariant();
    const bool known = PVMainAddAPVC::gatewayKnown(reply);
    FUZZ_CHECK(known == (Foundation::describe(reply.toMap().value(QStringLiteral("ret"))) == QLatin1String("200")));
    if (known) FUZZ_CHECK(reply.typeId() == QMetaType::QVariantMap);
}
} // namespace

NW_FUZZ_SEEDS {
    return {
        "0{\"MT\":\"GRC\",\"RS\":\"200\",\"DA\":{\"PW\":\"admin\",\"SSID\":\"home\"}}",
        "0{\"MT\":\"RBT\",\"RS\":\"201\",\"TT\":\"网关重启中\"} trailing",
        "0{\"MT\":\"RTF\",\"RS\":\"300\",\"TT\":\"密码错误\"}",
        "1{\"MT\":\"GRC\",\"RS\":\"200\",\"DA\":{\"PW\":\"admin\",\"WAN\":{\"T\":\"DHCP\"}}}",
        "1{\"MT\":\"GRC\",\"DA\":\"none\"}",
        "2{\"MT\":\"UNB\",\"RS\":\"200\"}",
        "2{\"MT\":\"MSD\",\"RS\":\"201\",\"TT\":\"上传成功\"}",
        "2{\"MT\":\"NoAPReply\"}",
        "3{\"ret\":200,\"msg\":\"ok\"}",
        "3{\"ret\":\"404\"}",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<Fuzz::Choice> input = Fuzz::choose(data, size, kKinds);
    if (!input) return 0;
    if (input->kind == ChannelAnswer) {
        channelAnswer(input->rest);
        return 0;
    }
    if (input->kind == CloudQuery) {
        cloudQuery(input->rest);
        return 0;
    }
    const std::optional<QVariantMap> message = GatewayCodec::decode(input->rest);
    if (!message) return 0;
    if (input->kind == SettingsLogin)
        settingsLogin(*message);
    else
        settingsMenu(*message);
    return 0;
}
