/*
 * Keeps the map in the object's Qt property kKey, so setting one replaces the whole map.
 */
#include "c_testRunTime.h"

#include <QVariant>

QVariantMap c_testRunTime::testRunTimeDic(const QObject* object) {
    return object->property(kKey).toMap();
}

void c_testRunTime::setTestRunTimeDic(QObject* object, const QVariantMap& dic) {
    object->setProperty(kKey, dic);
}
