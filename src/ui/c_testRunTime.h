#pragma once

#include <QObject>
#include <QVariantMap>

// One dictionary attached to any object and held by it, under the key "userInfo_Ext": a door
// button carries its door's data this way, and a tag list its tags' data.
class c_testRunTime final {
public:
    static inline constexpr char kKey[] = "userInfo_Ext";

    // The dictionary attached last; an empty one when none was.
    static QVariantMap testRunTimeDic(const QObject* object);
    static void setTestRunTimeDic(QObject* object, const QVariantMap& dic);
};
