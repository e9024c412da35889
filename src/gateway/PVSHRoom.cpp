/*
 * Turns a gateway room dictionary into a shared room record by copying four texts through a key
 * table; the lists and the scene flag keep their defaults.
 */
#include "PVSHRoom.h"

#include "RecordFields.h"

PVSHRoom::Ptr PVSHRoom::initWithDic(const QVariantMap& dic) {
    static const FieldTable<PVSHRoom> gatewayKeys = {{&PVSHRoom::m_class_id, "RI"},
                                                     {&PVSHRoom::m_class_name, "RN"},
                                                     {&PVSHRoom::m_class_type, "RT"},
                                                     {&PVSHRoom::m_icon_id, "II"}};
    auto room = std::make_shared<PVSHRoom>();
    readFields(*room, dic, gatewayKeys);
    return room;
}
