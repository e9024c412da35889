#pragma once

#include <QString>
#include <QVariantMap>

// Builds a one-level JSON object text call by call:
//   pvApendTail(pvApendParaKey(pvMethodName("login"), "a", dic)) -> {"method":"login","a":"1"}
// Every value is written as a JSON string of its "%@" text (a missing one as "(null)").
class PVStringMethodCombiner final {
public:
    // {"method":"<name>",
    static QString pvMethodName(const QString& name);
    // text + "<key>":"<dic[key]>",
    static QString pvApendParaKey(const QString& text, const QString& key, const QVariantMap& dic);
    // Drops one trailing "," and closes the object.
    static QString pvApendTail(const QString& text);
};
