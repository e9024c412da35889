/*
 * Builds a room from a map by turning four short-keyed entries into text fields; a missing key is
 * not reported, and a room comes back either way.
 */
#include "PVSHRoom.h"

#include "platform/foundation/Foundation.h"

PVSHRoom::Ptr PVSHRoom::initWithDic(const QVariantMap& dic) {
    auto room = std::make_shared<PVSHRoom>();
    room->m_class_id = Foundation::textOf(dic.value(QStringLiteral("RI")));
    room->m_class_name = Foundation::textOf(dic.value(QStringLiteral("RN")));
    room->m_class_type = Foundation::textOf(dic.value(QStringLiteral("RT")));
    room->m_icon_id = Foundation::textOf(dic.value(QStringLiteral("II")));
    return room;
}
