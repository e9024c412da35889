// What the gateway answers to the smart-home device pages, decoded as the codec does
// (GatewayCodec::decode), through the pages' readers. The first byte chooses the reader
// (its value modulo 8, then modulo 5: "0" to "4" in the corpus), the rest is the answer:
// 0 a device's new state ("DSC") given to a room's device groups (GroupedTableRows::applyDeviceState);
// 1 a scene's new state given to the scene list's groups (PVNewSceneListTVC::applySceneState);
// 2 a scene's devices as the scene editor takes them (PVNewSceneListTVC::sceneMembersOf);
// 3 a device's new state given to the home page's shortcuts (applyShortcutState);
// 4 the answer to an added or changed sensor (SmartHomeForm::savedDevice, the answer's text).
// Whatever the bytes, nothing crashes; a state reaches exactly the record it names (by kind and
// id) or, for the whole house's switches and sensors, the records of that kind, and no other
// record changes; the scene's devices are the answer's entries, each a scene exactly when its
// kind is one; a saved device keeps its own id unless the answer names one.
#include "FuzzSupport.h"
#include "gateway/GatewayCodec.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/PVSHGroup.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "smarthome/pages/GroupedTableRows.h"
#include "smarthome/pages/PVNewSceneListTVC.h"
#include "smarthome/pages/PVNewSmartHomeFirstPageVC.h"
#include "smarthome/pages/SmartHomeForm.h"
#include "smarthome/pages/SmartHomePageSupport.h"

#include <QScopeGuard>

namespace {
enum Kind { DeviceStates, SceneState, SceneMembers, Shortcuts, SavedDevice, kKinds };

const QString kBefore = QStringLiteral("before");

// A room's devices as the room page groups them: switches, curtains and sensors, ids "1" to "6".
QList<PVSHGroup> roomDevices(PVSHDevice::List* devices) {
    for (int i = 1; i <= 6; ++i) {
        auto device = std::make_shared<PVSHDevice>();
        device->setDev_id(QString::number(i));
        device->setContrl_type(i <= 2   ? ControlType::Switch
                               : i <= 4 ? ControlType::Curtain
                                        : ControlType::Sensor);
        device->setDev_status(kBefore);
        devices->append(device);
    }
    return PVSHGroup::makeGroupWithArr(*devices);
}

// The scene list's scenes: common, timed and linkage ones, ids "1" to "6".
QList<PVSHGroup> scenes(PVSHScene::List* all) {
    const QString kinds[] = {ControlType::CommonScene, ControlType::TimedScene, ControlType::LinkageScene};
    for (int i = 1; i <= 6; ++i) {
        auto scene = std::make_shared<PVSHScene>();
        scene->setScene_id(QString::number(i % 3 + 1)); // the same id in two kinds
        scene->setScene_type(kinds[i % 3]);
        scene->setScene_status(kBefore);
        all->append(scene);
    }
    return PVSHGroup::makeGroupWithSceneArr(*all);
}

QVariantMap stateOf(const QVariantMap& message) {
    return message.value(QStringLiteral("DA")).toMap();
}

void takeDeviceState(const QVariantMap& message) {
    PVSHDevice::List devices;
    const QList<PVSHGroup> groups = roomDevices(&devices);
    const bool found = GroupedTableRows::applyDeviceState(groups, message);
    const QString id = Foundation::textOf(stateOf(message).value(QStringLiteral("DI")));
    const QString state = Foundation::textOf(stateOf(message).value(QStringLiteral("DS")));
    int named = 0;
    for (const PVSHDevice::Ptr& device : std::as_const(devices)) {
        if (device->dev_id() == id) {
            ++named;
            FUZZ_CHECK(device->dev_status() == state);
        } else {
            FUZZ_CHECK(device->dev_status() == kBefore);
        }
    }
    FUZZ_CHECK(found == (named == 1));
}

void takeSceneState(const QVariantMap& message) {
    PVSHScene::List all;
    const QList<PVSHGroup> groups = scenes(&all);
    const bool found = PVNewSceneListTVC::applySceneState(groups, message);
    const QVariantMap da = stateOf(message);
    int changed = 0;
    for (const PVSHScene::Ptr& scene : std::as_const(all)) {
        if (scene->scene_status() == kBefore) continue;
        ++changed;
        FUZZ_CHECK(scene->scene_id() == Values::text(da, "DI"));
        FUZZ_CHECK(scene->scene_status() == Values::text(da, "DS"));
    }
    FUZZ_CHECK(changed <= 1);
    FUZZ_CHECK(found == (changed == 1) || Values::text(da, "DS") == kBefore);
}

void takeSceneMembers(const QVariantMap& message) {
    const PVSHDevice::List members = PVNewSceneListTVC::sceneMembersOf(message);
    const QVariantList entries = Values::list(message, "DA");
    FUZZ_CHECK(members.size() == entries.size());
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QString ct = Values::text(entries.at(i).toMap(), "CT");
        const bool scene = ct == ControlType::CommonScene || ct == ControlType::TimedScene ||
                           ct == ControlType::LinkageScene;
        FUZZ_CHECK(members.at(i)->contrl_type() == ct);
        FUZZ_CHECK(members.at(i)->isScene() == (scene ? QLatin1String("1") : QLatin1String("0")));
    }
}

void takeShortcuts(const QVariantMap& message) {
    QVariantList rows;
    for (int i = 1; i <= 6; ++i)
        rows << QVariantMap{{QStringLiteral("CT"), i <= 3 ? ControlType::Switch : ControlType::Sensor},
                            {QStringLiteral("DI"), QString::number(i)},
                            {QStringLiteral("DS"), kBefore}};
    const QVariantList before = rows;
    const int changed = PVNewSmartHomeFirstPageVC::applyShortcutState(rows, message);
    FUZZ_CHECK(rows.size() == before.size());
    const QString state = Foundation::textOf(stateOf(message).value(QStringLiteral("DS")));
    int differ = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantMap row = rows.at(i).toMap();
        const QVariantMap was = before.at(i).toMap();
        FUZZ_CHECK(row.value(QStringLiteral("CT")) == was.value(QStringLiteral("CT")));
        FUZZ_CHECK(row.value(QStringLiteral("DI")) == was.value(QStringLiteral("DI")));
        if (row != was) {
            ++differ;
            FUZZ_CHECK(Values::text(row, "DS") == state);
        }
    }
    FUZZ_CHECK(differ <= changed && changed <= rows.size());
}

void takeSavedDevice(const QVariantMap& message) {
    SmartHomePageSupport::showAnswerText(message);
    const QString named = Foundation::textOf(stateOf(message).value(QStringLiteral("DI")));
    for (const bool editing : {false, true}) {
        auto sent = std::make_shared<PVSHDevice>();
        sent->setDev_id(QStringLiteral("own"));
        sent->setDev_mac(QStringLiteral("5CCF7F"));
        const PVSHDevice::Ptr edited = editing ? std::make_shared<PVSHDevice>() : nullptr;
        const PVSHDevice::Ptr saved = SmartHomeForm::savedDevice(message, sent, edited);
        FUZZ_CHECK(saved == sent);
        FUZZ_CHECK(saved->dev_id() == (named.isEmpty() ? QStringLiteral("own") : named));
        FUZZ_CHECK(saved->dev_mac() ==
                   (editing ? QStringLiteral("5CCF7F") : SmartHomePageSupport::kNotPairedMac));
    }
}
} // namespace

NW_FUZZ_SEEDS {
    const auto input = [](Kind kind, const char* answer) -> QByteArray {
        return char('0' + kind) + QByteArray(answer);
    };
    return {
        input(DeviceStates,
              R"({"MT":"DSC","RS":"200","DA":{"UI":"00000000000000012301","CT":"3","DI":"2","DS":"2"}})"),
        input(SceneState, R"({"MT":"DSC","RS":"200","DA":{"CT":"17","DI":"3","DS":"1"}})"),
        input(SceneMembers,
              R"({"MT":"GSD","RS":"200","DA":[{"CT":"3","DI":"2","DN":"客厅灯","DT":"1","II":"4","DH":"2"},)"
              R"({"CT":"33","DI":"7","DN":"回家","DT":"0","II":"1","DH":"32"}]})"),
        input(Shortcuts, R"({"MT":"DSC","RS":"200","DA":{"CT":"34","DI":"0","DS":"2"}})"),
        input(Shortcuts, R"({"MT":"DSC","RS":"200","DA":{"CT":6,"DI":5,"DS":1}})"),
        input(SavedDevice, R"({"MT":"ADD","RS":"200","TT":"添加成功","DA":{"DI":"12"}})"),
        input(SavedDevice, R"({"MT":"MDD","RS":"300","TT":"修改失败","DA":[]})")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<Fuzz::Choice> input = Fuzz::choose(data, size, kKinds);
    if (!input) return 0;
    const std::optional<QVariantMap> message = GatewayCodec::decode(input->rest);
    if (!message) return 0;
    switch (input->kind) {
    case DeviceStates:
        takeDeviceState(*message);
        break;
    case SceneState:
        takeSceneState(*message);
        break;
    case SceneMembers:
        takeSceneMembers(*message);
        break;
    case Shortcuts:
        takeShortcuts(*message);
        break;
    case SavedDevice: {
        // The answer's text, up for a second: it goes with the input that showed it.
        const auto putBack = qScopeGuard([] {
            ProgressHUD::dismiss();
            Fuzz::drainEvents();
        });
        takeSavedDevice(*message);
        break;
    }
    }
    return 0;
}
