// The gateway's device and scene objects (an item of "DL", a stored scene row) as the smart-home
// records read them (PVSHDevice, PVSHScene), grouped as the pages group them (PVSHGroup), kept
// through the keyed archive, and written back into a scene command. The input is a JSON array of
// objects, of which the first eight are read. Whatever the values, nothing crashes, a scene
// command's item is always one JSON object of texts that gives back the device's id, and an
// archived record reads back the same.
#include "ServerReply.h"
#include "gateway/PVSHDevice.h"
#include "gateway/PVSHGroup.h"
#include "gateway/PVSHScene.h"
#include "platform/foundation/KeyedArchiver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
QByteArray json(const QVariantList& items) {
    return QJsonDocument::fromVariant(items).toJson(QJsonDocument::Compact);
}

QVariantMap archived(const PVSHDevice& device) {
    QVariantMap coder;
    device.encodeWithCoder(coder);
    return coder;
}
} // namespace

NW_FUZZ_SEEDS {
    const QVariantMap lamp{{"DI", "1001"}, {"DN", "(开)客厅灯"}, {"CT", "0"},     {"DT", "1"},
                           {"DS", "1"},    {"II", "2"},          {"MC", "00:11"}, {"RI", "3"}};
    const QVariantMap sensor{
        {"DI", "2001"}, {"DN", "(布防)门磁\"\\"}, {"CT", "1"}, {"DT", "0"}, {"DS", "0"}, {"II", "1"},
        {"O1", "1"}};
    const QVariantMap remote{{"DI", 3001}, {"DN", QVariant::fromValue(nullptr)}, {"CT", "2"}, {"DT", "3"}};
    const QVariantMap scene{{"sceneId", "7"},   {"sceneName", "回家"}, {"sceneType", "1"},
                            {"sceneIcon", "2"}, {"sceneState", "0"},   {"timerPriod", "1111100"}};
    return {json({lamp, sensor, remote}), json({scene}), json({QVariantMap{{"CT", "17"}}}), "[{}]",
            "[1,\"a\"]"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QVariant> decoded = Fuzz::decodedReply(Fuzz::bytes(data, size));
    if (!decoded) return 0;
    // The items of a JSON array (a text is no list of records), the first eight: each is read on
    // its own, and eight already make every grouping the pages make.
    if (decoded->typeId() != QMetaType::QVariantList) return 0;
    const QVariantList items = decoded->toList();
    PVSHDevice::List devices;
    PVSHScene::List scenes;
    for (const QVariant& item : items.first(std::min<qsizetype>(items.size(), 8))) {
        const QVariantMap dic = item.toMap();
        devices << PVSHDevice::initWithDic(dic) << PVSHDevice::initWithShortCutDic(dic);
        scenes << PVSHScene::initWithDic(dic) << PVSHScene::initWithShortCutDic(dic);
    }
    PVSHGroup::makeGroupWithArr(devices);
    PVSHGroup::makeGroupWithSceneArr(scenes);

    // The records through one keyed archive (one pass of the archive reader an input): each reads
    // back the same.
    QVariantList coders;
    for (const PVSHDevice::Ptr& device : std::as_const(devices))
        coders.append(archived(*device));
    const QVariantList kept =
        KeyedArchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(coders)).toList();
    FUZZ_CHECK(kept.size() == coders.size());
    for (qsizetype i = 0; i < kept.size(); ++i)
        FUZZ_CHECK(archived(*PVSHDevice::initWithCoder(kept.at(i).toMap())) == coders.at(i).toMap());
    for (const PVSHDevice::Ptr& device : std::as_const(devices)) {
        device->iconImgName();
        for (const QString& type : {QStringLiteral("1"), QStringLiteral("17"), QStringLiteral("33")}) {
            const QString item = device->devToJson(QStringLiteral("9"), type);
            if (item.isEmpty()) continue;
            QJsonParseError error;
            const QJsonDocument parsed = QJsonDocument::fromJson(item.toUtf8(), &error);
            FUZZ_CHECK(error.error == QJsonParseError::NoError && parsed.isObject());
            FUZZ_CHECK(parsed.object().value(QStringLiteral("DI")).toString() == device->dev_id());
        }
    }
    for (const PVSHScene::Ptr& scene : std::as_const(scenes)) {
        QVariantMap coder;
        scene->encodeWithCoder(coder);
        QVariantMap again;
        PVSHScene::initWithCoder(coder)->encodeWithCoder(again);
        FUZZ_CHECK(again == coder);
        scene->sceneIconNameStr(scene->scene_type(), QStringLiteral("1"), QStringLiteral("0"));
    }
    return 0;
}
