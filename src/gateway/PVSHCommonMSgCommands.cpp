// PVSHCommonMSg: the gateway commands. Each builds its text member by member in the gateway's
// order and hands it to the sender at once.
#include "GatewayCommand.h"
#include "PVSHCommonMSg.h"
#include "SmartHomeTypes.h"
#include "platform/foundation/UserDefaults.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"

#include <climits>

namespace {
// A stored update flag, or "0" when there is none.
QString flagOrZero(const QString& flag) {
    return flag.isEmpty() ? QStringLiteral("0") : flag;
}

QString chosenHouseId() {
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ChooseRoomID);
}

// A timed or linkage scene that is on ("1" off) is switched off ("1"), any other on ("2").
QString switchedState(const PVSHScene::Ptr& scene) {
    // The text is the state to switch to, not the present one: status "1" gives "2", and any other
    // status, an empty one included, gives "1".
    return scene->scene_status() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
}

// The number a text starts with, as the phone reads one: blanks skipped, an optional sign, the
// digits up to the first other character (none: 0), held at the bounds of an int.
qint64 leadingNumber(const QString& text) {
    // Reads " +12a" as 12: the blank and the sign are passed, then the digits are taken until the
    // letter ends them.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    // The sign is read and stepped over in one expression; only one is accepted, so "--5" finds no
    // digit next and gives 0.
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) negative = text.at(i++) == u'-';
    // The value is capped at INT_MAX + 1 after each digit, so the multiplication cannot overflow
    // 64 bits however long the text is. That cap is also the size of INT_MIN: "99999999999" ends
    // as 2147483647, and with a minus sign as -2147483648.
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text.at(i).unicode() - u'0'), qint64(INT_MAX) + 1);
    return negative ? std::max<qint64>(-value, INT_MIN) : std::min<qint64>(value, INT_MAX);
}

// The id key of a scene type: "SI" common, "TI" timed, "AI" linkage; nothing for another type.
QString sceneIdKey(const QString& sceneType) {
    // Callers take an empty key as the sign of an unknown scene type, so a new type needs its key
    // here as well as its message type in handleScene and deleteScene.
    if (sceneType == ControlType::CommonScene) return QStringLiteral("SI");
    if (sceneType == ControlType::TimedScene) return QStringLiteral("TI");
    if (sceneType == ControlType::LinkageScene) return QStringLiteral("AI");
    return {};
}
} // namespace

void PVSHCommonMSg::send(const QString& text) {
    // The server time-out is read at the moment of sending, so a change by setServerTimeOut counts
    // from the next command on. A command that needs another time-out has to call the sender
    // itself, as handleScene does.
    m_sender->sendDataWith(text, GatewaySender::kCommandTag, getServerTimeOut(), GatewaySender::kWifiTimeout);
}

QString PVSHCommonMSg::deviceList(const PVSHDevice::List& devices, const QString& sceneId,
                                  const QString& sceneType) {
    // Each device writes its own item for the given scene and type, and the items keep the order
    // of the list. The entries are dereferenced without a test, so none may be null.
    QStringList items;
    for (const PVSHDevice::Ptr& device : devices)
        items << device->devToJson(sceneId, sceneType);
    return GatewayCommand::array(items);
}

void PVSHCommonMSg::getSmartHomeFirstPageData(const QString& macStr, const QString& pwd) {
    const QString flag = macStr.isEmpty()
                             ? flagOrZero(PVDoorShortKeyAPI::share()->findFirstPageUpdateFlagVidHid())
                             : QStringLiteral("0");
    // The house is named by UI and HI, the user by UA and ID. They are read while the text is
    // built, whereas MC and PW come from the caller.
    send(GatewayCommand(QStringLiteral("CNT"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("MC"), macStr)
             .text(QStringLiteral("PW"), pwd)
             .text(QStringLiteral("UA"), getUserName())
             .text(QStringLiteral("ID"), getID())
             .text(QStringLiteral("UF"), flag)
             .text(QStringLiteral("HI"), chosenHouseId())
             .toString());
}

void PVSHCommonMSg::getSmartHomeUserMsg(const QString& account, const QString& passWd) {
    // AI carries the account in this message, while the linkage scene commands use the same key
    // for a scene id; a key has its meaning only together with the message type.
    send(GatewayCommand(QStringLiteral("GAC"))
             .text(QStringLiteral("PW"), passWd)
             .text(QStringLiteral("AI"), account)
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("HI"), chosenHouseId())
             .toString());
}

// The message names no account: only the password goes out, with the house it belongs to.
void PVSHCommonMSg::updateSmartHomeUserMsg(const QString& password) {
    send(GatewayCommand(QStringLiteral("MSD"))
             .text(QStringLiteral("PW"), password)
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("HI"), chosenHouseId())
             .toString());
}

void PVSHCommonMSg::saveShortCut(const QString& listText) {
    // The list goes in raw because it is already JSON; as text it would arrive as one quoted
    // string. The caller must therefore pass a complete array.
    send(GatewayCommand(QStringLiteral("ASC"))
             .raw(QStringLiteral("SD"), listText)
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("UA"), getUserName())
             .toString());
}

// A common scene is simply run, so HDS has no HN member. Timed and linkage scenes are switched,
// and the new state is worked out from the status held in the scene object, which must be up to
// date.
void PVSHCommonMSg::handleScene(const PVSHScene::Ptr& scene, const QString& sceneType) {
    const QString houseKey = getSHUserID();
    if (sceneType == ControlType::CommonScene) {
        // A scene without a scene key's MAC is run by the gateway itself, which takes longer.
        const QString mac = scene->scene_mac();
        // A MAC of "0" means the same as an empty one.
        const bool withoutMac = mac.isEmpty() || mac == QLatin1String("0");
        // Calls the sender directly because send() has no way to double the time-out: with a
        // server time-out of 10 seconds, a scene without a MAC gets 20.
        m_sender->sendDataWith(GatewayCommand(QStringLiteral("HDS"))
                                   .text(QStringLiteral("UI"), houseKey)
                                   .text(QStringLiteral("SI"), scene->scene_id())
                                   .toString(),
                               GatewaySender::kCommandTag,
                               withoutMac ? 2 * getServerTimeOut() : getServerTimeOut(),
                               GatewaySender::kWifiTimeout);
        return;
    }
    // Common scenes have already returned, so the key is TI, AI or empty. The empty case must
    // leave before the message type is chosen below, where everything that is not timed is taken
    // as linkage.
    const QString key = sceneIdKey(sceneType);
    if (key.isEmpty()) {
        send(QString(""));
        return;
    }
    // A timed scene with id 5 and status "1" goes as HDT with TI "5" and HN "2".
    send(GatewayCommand(sceneType == ControlType::TimedScene ? QStringLiteral("HDT") : QStringLiteral("HAL"))
             .text(QStringLiteral("UI"), houseKey)
             .text(key, scene->scene_id())
             .text(QStringLiteral("HN"), switchedState(scene))
             .toString());
}

void PVSHCommonMSg::handleAllDevice(const QString& deviceId, const QString& handleNum) {
    // handleNum goes out exactly as given, so the caller picks the number that fits the device.
    send(GatewayCommand(QStringLiteral("HDD"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("DI"), deviceId)
             .text(QStringLiteral("HN"), handleNum)
             .toString());
}

void PVSHCommonMSg::cleanDevCode(const QString& deviceId) {
    // blankBeforeBrace is asked for here and in DeleteDev but in no other command of these
    // builders; it alters the text the gateway receives, so keep it when changing the members.
    send(GatewayCommand(QStringLiteral("DCD"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("DI"), deviceId)
             .blankBeforeBrace()
             .toString());
}

// Has the same members as cleanDevCode, so the message type alone separates deleting a device from
// clearing its code.
void PVSHCommonMSg::DeleteDev(const QString& deviceId) {
    send(GatewayCommand(QStringLiteral("DSD"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("DI"), deviceId)
             .blankBeforeBrace()
             .toString());
}

void PVSHCommonMSg::modigyDevice(const PVSHDevice::Ptr& device) {
    // All the listed fields are sent, not only the changed ones, so the device object must be
    // completely filled before the call. DI tells which device is meant.
    send(GatewayCommand(QStringLiteral("MDD"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("DN"), device->dev_name())
             .text(QStringLiteral("DT"), device->dev_type())
             .text(QStringLiteral("II"), device->icon_id())
             .text(QStringLiteral("RI"), device->class_id())
             .text(QStringLiteral("EV"), device->ever_status())
             .text(QStringLiteral("DL"), device->other2())
             .text(QStringLiteral("DI"), device->dev_id())
             .toString());
}

void PVSHCommonMSg::addDevice(const PVSHDevice::Ptr& device) {
    // A new device has no id to send, so DI is absent; CT, the control type, goes only with this
    // command and not with MDD. DL is a plain text here, unlike the raw device list under the same
    // key in the scene commands.
    send(GatewayCommand(QStringLiteral("ADD"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("DN"), device->dev_name())
             .text(QStringLiteral("CT"), device->contrl_type())
             .text(QStringLiteral("DT"), device->dev_type())
             .text(QStringLiteral("II"), device->icon_id())
             .text(QStringLiteral("RI"), device->class_id())
             .text(QStringLiteral("EV"), device->ever_status())
             .text(QStringLiteral("DL"), device->other2())
             .toString());
}

void PVSHCommonMSg::deleteRoomWithId(const QStringList& roomIds) {
    // Each id becomes an object of its own: ids 3 and 5 give [{"RI":"3"},{"RI":"5"}]. The list is
    // then added raw, since it is JSON already. An empty list is not held back; the command is
    // still sent.
    QStringList items;
    for (const QString& id : roomIds)
        items << GatewayCommand::object().text(QStringLiteral("RI"), id).toString();
    send(GatewayCommand(QStringLiteral("DLC"))
             .text(QStringLiteral("UI"), getSHUserID())
             .raw(QStringLiteral("RL"), GatewayCommand::array(items))
             .toString());
}

void PVSHCommonMSg::creatRoomWithName(const QString& name, const QString& iconId) {
    // The room type is fixed, and no RI is sent because the room does not have an id yet.
    send(GatewayCommand(QStringLiteral("ADC"))
             .text(QStringLiteral("RT"), RoomType::Room)
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("II"), iconId)
             .text(QStringLiteral("RN"), name)
             .toString());
}

void PVSHCommonMSg::ModifyRoomWithName(const QString& name, const QString& iconId, const QString& classId) {
    // classId is the room's id and goes as RI, the key that deleteRoomWithId and roomListCommand
    // also use for it. Name and icon are both sent, so the caller must pass the old value of
    // whichever stays the same.
    send(GatewayCommand(QStringLiteral("MDC"))
             .text(QStringLiteral("II"), iconId)
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("RI"), classId)
             .text(QStringLiteral("RN"), name)
             .toString());
}

void PVSHCommonMSg::clearInfraRed(const QString& deviceId, int keyIndex) {
    // The first key's number is kept as a text, hence toInt before adding. Key index 0 is sent as
    // "32" and index 5 as "37".
    send(GatewayCommand(QStringLiteral("DIC"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("DI"), deviceId)
             .text(QStringLiteral("HN"), QString::number(keyIndex + DeviceState::InfraredFirstKey.toInt()))
             .toString());
}

void PVSHCommonMSg::getRoomDveListWithRoomId(const QString& roomId) {
    send(roomListCommand(roomId));
}

// The update flag is looked up while the text is built, so a text kept for later still carries the
// flag of that earlier moment.
QString PVSHCommonMSg::roomListCommand(const QString& roomId) {
    return GatewayCommand(QStringLiteral("LCD"))
        .text(QStringLiteral("UI"), getSHUserID())
        .text(QStringLiteral("RI"), roomId)
        .text(QStringLiteral("UF"), flagOrZero(PVDoorShortKeyAPI::share()->findRoomDataUpdateFlag(roomId)))
        .toString();
}

void PVSHCommonMSg::handleAlertOrUnalertOrAllOpenOrAllCloseScene(const QString& code) {
    // The code is used as the message type without a check, and the house key is the only member.
    send(GatewayCommand(code).text(QStringLiteral("UI"), getSHUserID()).toString());
}

// Takes no scene type and names the scene by SI, the key of common scenes; sceneConnectCode does
// the same.
void PVSHCommonMSg::sceneCleanCode(const QString& sceneId) {
    send(GatewayCommand(QStringLiteral("SDC"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("SI"), sceneId)
             .toString());
}

void PVSHCommonMSg::sceneConnectCode(const QString& sceneId) {
    send(GatewayCommand(QStringLiteral("SNC"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("SI"), sceneId)
             .toString());
}

void PVSHCommonMSg::deleteScene(const QString& sceneId, const QString& sceneType) {
    // Finding the key first also checks the type, so the last branch of the choice below can only
    // mean linkage. Type "33" with id 7 gives DAL with AI "7".
    const QString key = sceneIdKey(sceneType);
    if (key.isEmpty()) {
        send(QString(""));
        return;
    }
    const QString type = sceneType == ControlType::CommonScene  ? QStringLiteral("DSS")
                         : sceneType == ControlType::TimedScene ? QStringLiteral("DTL")
                                                                : QStringLiteral("DAL");
    send(GatewayCommand(type).text(QStringLiteral("UI"), getSHUserID()).text(key, sceneId).toString());
}

void PVSHCommonMSg::saveAndModifySceneWithScene(const PVSHScene::Ptr& scene, bool isModify,
                                                const PVSHDevice::List& sceneDeviceList) {
    // The command is built in steps, not in one chain, because one member depends on isModify and
    // the order of the calls is the order of the text.
    GatewayCommand command(isModify ? QStringLiteral("MDS") : QStringLiteral("ADS"));
    command.text(QStringLiteral("SN"), scene->scene_name())
        .text(QStringLiteral("II"), scene->scene_icon())
        .text(QStringLiteral("SD"), scene->scene_delay())
        .text(QStringLiteral("UI"), getSHUserID())
        .text(QStringLiteral("RI"), scene->class_id());
    // Only a change names the scene; SI then stands between RI and DL.
    if (isModify) command.text(QStringLiteral("SI"), scene->scene_id());
    // The device items are given the scene's id in both cases, so for a new scene they get
    // whatever id the object holds at that time.
    command.raw(QStringLiteral("DL"),
                deviceList(sceneDeviceList, scene->scene_id(), ControlType::CommonScene));
    send(command.toString());
}

void PVSHCommonMSg::saveAndModifySceneWithDefineTimeScene(const PVSHScene::Ptr& scene, bool isModify,
                                                          const PVSHDevice::List& timeDeviceArr) {
    GatewayCommand command(isModify ? QStringLiteral("MTL") : QStringLiteral("ATL"));
    command.text(QStringLiteral("TN"), scene->scene_name())
        .text(QStringLiteral("II"), scene->scene_icon())
        .text(QStringLiteral("TM"), scene->timer_time())
        .text(QStringLiteral("UI"), getSHUserID());
    // A changed scene names itself in the place of its room.
    if (isModify)
        command.text(QStringLiteral("TI"), scene->scene_id());
    else
        command.text(QStringLiteral("RI"), scene->class_id());
    // Both variants meet again here: the devices follow TI or RI, and the repeat period in PD
    // closes the message. PD is passed on as stored in the scene, without being converted here.
    command.raw(QStringLiteral("DL"), deviceList(timeDeviceArr, scene->scene_id(), ControlType::TimedScene))
        .text(QStringLiteral("PD"), scene->period());
    send(command.toString());
}

void PVSHCommonMSg::saveAndModfySceneWithLinkageScene(const PVSHScene::Ptr& scene, bool isModify,
                                                      const QString& oldAnfangEquipmentID,
                                                      const PVSHDevice::List& linkageDeviceArr) {
    // Built ahead of the branches because both need the list but put it in different places:
    // before DI in a change, after DI in a new scene.
    const QString devices = deviceList(linkageDeviceArr, scene->scene_id(), ControlType::LinkageScene);
    GatewayCommand command(isModify ? QStringLiteral("MAL") : QStringLiteral("AAL"));
    command.text(QStringLiteral("AN"), scene->scene_name())
        .text(QStringLiteral("II"), scene->scene_icon())
        .text(QStringLiteral("DN"), scene->security_dev_name())
        .text(QStringLiteral("UI"), getSHUserID())
        .text(QStringLiteral("RI"), scene->class_id());
    // A sensor id of 12 appears as "DI":12 in a change but as "DI":"12" in a new scene. Being raw,
    // the id must be valid JSON by itself, such as a number. OI carries the former sensor's id and
    // has a use only in this branch.
    if (isModify) {
        // The trigger sensor's id goes bare in a change.
        command.raw(QStringLiteral("DL"), devices)
            .raw(QStringLiteral("DI"), scene->security_dev_id())
            .text(QStringLiteral("AI"), scene->scene_id())
            .text(QStringLiteral("OI"), oldAnfangEquipmentID);
    } else {
        command.text(QStringLiteral("DI"), scene->security_dev_id()).raw(QStringLiteral("DL"), devices);
    }
    send(command.toString());
}

void PVSHCommonMSg::getOneSceneDeviceArr(const QString& sceneId, const QString& sceneType) {
    // The scene id goes as SI for every scene type, unlike the commands that choose the key by
    // sceneIdKey; TP tells the gateway which type is meant.
    send(GatewayCommand(QStringLiteral("GSD"))
             .text(QStringLiteral("UI"), getSHUserID())
             .text(QStringLiteral("SI"), sceneId)
             .text(QStringLiteral("TP"), sceneType)
             .toString());
}

bool PVSHCommonMSg::isValidatIP(const QStringList& parts) {
    // The count is checked first, so a list that is too short or too long is refused before any
    // part is read.
    if (parts.size() != 4) return false;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty()) return false;
        // Only the leading number counts, so "12a" is judged as 12, and the empty text has to be
        // refused separately above because it would read as 0.
        const qint64 value = leadingNumber(parts.at(i));
        // The lower bound is 1 for the first part and 0 for the others: "0" fails in front but
        // passes later, while "256" and "-1" fail everywhere. Very large numbers are held at the
        // int bounds and so fail as well.
        if (value > 255 || value < (i == 0 ? 1 : 0)) return false;
    }
    return true;
}
