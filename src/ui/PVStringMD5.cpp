/*
 * Computes the MD5 of a text as hex digits or raw bytes; for the raw form, null and empty text
 * give the same digest.
 */
#include "PVStringMD5.h"

#include "platform/foundation/Foundation.h"

#include <QCryptographicHash>

QString PVStringMD5::MD5(const QString& text) {
    return Foundation::md5Hex(text);
}

QByteArray PVStringMD5::MD5CharData(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
}
