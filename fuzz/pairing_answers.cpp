// What the gateway answers to the curtain page, the infrared panels and the two pairing steps,
// decoded as the codec does (GatewayCodec::decode), through the pages' readers. The first byte
// chooses the reader (its value modulo 8, then modulo 4: "0" to "3" in the corpus); for the
// curtain the next byte is the page's last action (a digit, as the page keeps it: "1" to "3" a
// button, more a slider value; its lowest bit the button's direction); the rest is the answer:
// 0 the curtain's answer to an action (PVCurtainVC::sliderAfter);
// 1 an infrared panel's message (InfraredPanel::showsAnswerOf);
// 2 the first pairing step's message (PVNewSensorSetCodeVC::answerOf);
// 3 the second pairing step's message (PVNewSensorSetCodeSecondVC::pairedBy);
// and, for each, the text the page shows of it (SmartHomePageSupport::answerTextOf).
// Whatever the bytes, nothing crashes; the text shown is the answer's "TT", as an error exactly
// after "RS" "300"; the slider moves only on an accepted button action, to the end of its
// direction; the panels show the answers to their keys and clearing only; a pairing step moves on
// only on an answer the gateway took ("RS" "200" or "201") or on a device created.
#include "FuzzSupport.h"
#include "gateway/GatewayCodec.h"
#include "platform/foundation/Foundation.h"
#include "smarthome/devices/InfraredPanel.h"
#include "smarthome/devices/PVCurtainVC.h"
#include "smarthome/devices/PVNewSensorSetCodeSecondVC.h"
#include "smarthome/devices/PVNewSensorSetCodeVC.h"
#include "smarthome/pages/SmartHomePageSupport.h"

namespace {
enum Kind { Curtain, Infrared, FirstStep, SecondStep, kKinds };

QString textOf(const QVariantMap& message, const char* key) {
    return Foundation::textOf(message.value(QString::fromLatin1(key)));
}

bool taken(const QVariantMap& message) {
    const QString result = textOf(message, "RS");
    return result == QLatin1String("200") || result == QLatin1String("201");
}

void shownText(const QVariantMap& message) {
    using Look = SmartHomePageSupport::AnswerText::Look;
    const SmartHomePageSupport::AnswerText shown = SmartHomePageSupport::answerTextOf(message);
    const QString text = message.value(QStringLiteral("TT")).toString();
    FUZZ_CHECK(shown.text == (shown.look == Look::None ? QString() : text));
    FUZZ_CHECK((shown.look == Look::None) == text.isEmpty());
    if (shown.look != Look::None)
        FUZZ_CHECK((shown.look == Look::Error) ==
                   (message.value(QStringLiteral("RS")).toString() == QLatin1String("300")));
}

void curtain(char action, const QVariantMap& message) {
    const QString sliderValue = QString::number(quint8(action) % 32); // buttons and slider values
    const bool up = quint8(action) & 1;
    const std::optional<float> position = PVCurtainVC::sliderAfter(message, sliderValue, up);
    FUZZ_CHECK(position.has_value() == (taken(message) && sliderValue.toInt() <= 9));
    if (position) FUZZ_CHECK(*position == (up ? PVCurtainVC::kMaximum : PVCurtainVC::kMinimum));
}

void firstStep(const QVariantMap& message) {
    using Answer = PVNewSensorSetCodeVC::Answer;
    const Answer answer = PVNewSensorSetCodeVC::answerOf(message);
    const QString type = textOf(message, "MT");
    FUZZ_CHECK((answer == Answer::NoAnswer) == (type == QLatin1String("NoAPReply")));
    FUZZ_CHECK((answer == Answer::Created) == (type == QLatin1String("CRE")));
    const bool pairing = QStringList{"HDD", "HDS", "SNC", "CRE"}.contains(type);
    FUZZ_CHECK((answer == Answer::Ignored) == (!pairing && type != QLatin1String("NoAPReply")));
    if (answer == Answer::Taken) FUZZ_CHECK(taken(message));
    if (answer == Answer::Refused) FUZZ_CHECK(!taken(message) && pairing);
}
} // namespace

NW_FUZZ_SEEDS {
    return {
        "01{\"MT\":\"HDD\",\"RS\":\"200\",\"TT\":\"操作成功\"}",
        "07{\"MT\":\"HDD\",\"RS\":\"300\",\"TT\":\"设备无响应\"}",
        "1{\"MT\":\"DIC\",\"RS\":\"201\",\"TT\":\"清码成功\"}",
        "1{\"MT\":\"DSC\",\"RS\":\"200\"}",
        "2{\"MT\":\"SNC\",\"RS\":\"200\"}",
        "2{\"MT\":\"CRE\",\"RS\":\"300\",\"TT\":\"已添加\"}",
        "2{\"MT\":\"NoAPReply\"}",
        "3{\"MT\":\"NTC\",\"RS\":\"201\",\"TT\":\"对码成功\"}",
        "3{\"MT\":\"CRE\",\"RS\":200}",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<Fuzz::Choice> input = Fuzz::choose(data, size, kKinds);
    if (!input) return 0;
    QByteArray bytes = input->rest;
    char action = '1';
    if (input->kind == Curtain) {
        if (bytes.isEmpty()) return 0;
        action = bytes.at(0);
        bytes.remove(0, 1);
    }
    const std::optional<QVariantMap> message = GatewayCodec::decode(bytes);
    if (!message) return 0;
    shownText(*message);
    switch (Kind(input->kind)) {
    case Curtain:
        curtain(action, *message);
        break;
    case Infrared: {
        const QString type = textOf(*message, "MT");
        FUZZ_CHECK(InfraredPanel::showsAnswerOf(*message) ==
                   (type == QLatin1String("HDD") || type == QLatin1String("DIC")));
        break;
    }
    case FirstStep:
        firstStep(*message);
        break;
    case SecondStep: {
        const QString type = textOf(*message, "MT");
        FUZZ_CHECK(PVNewSensorSetCodeSecondVC::pairedBy(*message) ==
                   (taken(*message) && (type == QLatin1String("CRE") || type == QLatin1String("NTC"))));
        break;
    }
    case kKinds:
        break;
    }
    return 0;
}
