/*
 * Builds the table that describes the seven entities and looks entries up in it by name. Each
 * entry gives an entity's name and its attributes, followed by a further list and a text that
 * again name attributes of the same entity. entity() searches the very list that entities()
 * returns, so its result points into that list and nobody has to free it.
 */
#include "StoreModel.h"

namespace {
QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* name : list)
        out << QString::fromLatin1(name);
    return out;
}
} // namespace

const QList<EntityDescription>& StoreModel::entities() {
    // Built on the first call and constant from then on, so the entries never move and pointers to
    // them stay good while the program runs.
    static const QList<EntityDescription> model = {
        {NewDoorData, names({"commId", "devId", "devDes", "devType", "phoneNum", "species", "openTime"}),
         names({"commId"}), QStringLiteral("devId")},
        {NewManageCenter, names({"vid", "phone"}), names({"vid"}), QString()},
        {AlarmMsg,
         names({"alarmTime", "alarmRoomId", "alarmRoom", "alarmDevId", "alarmDevName", "alarmDevType",
                "alarmLateTime", "alarmHouse"}),
         {},
         QStringLiteral("alarmTime")},
        {ClassTable, names({"vidHid", "ri", "rn", "rt", "ii", "firstPageUpdateFlag", "roomRpdateFlag"}),
         names({"vidHid"}), QStringLiteral("ri")},
        {DeviceTable,
         names({"vidHid", "ri", "di", "dn", "ct", "ds", "dt", "ii", "mc", "other01", "other02", "other03",
                "ht"}),
         names({"vidHid", "ri"}), QStringLiteral("di")},
        {SceneTable,
         names({"vidHid", "sceneId", "sceneName", "sceneIcon", "sceneType", "sceneState", "sceneMac",
                "sceneRoomId", "sceneTimeDelay", "timerTime", "timerPriod", "handleTime", "alarmDeviceId",
                "alarmDeviceName", "updateFlag"}),
         names({"vidHid"}), QStringLiteral("sceneId")},
        {SmartHomeShortCut, names({"vidHid", "di", "dn", "ct", "ds", "dt", "ii"}), names({"vidHid"}),
         QStringLiteral("di")},
    };
    return model;
}

const EntityDescription* StoreModel::entity(const QString& name) {
    // The loop variable has to be a reference: with a copy, the address returned would be that of
    // a dead local.
    for (const EntityDescription& entity : entities())
        if (entity.name == name) return &entity;
    return nullptr;
}
