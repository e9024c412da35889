#pragma once

#include <QByteArray>
#include <QString>

// MD5 of a text's UTF-8 bytes, as hex or as the raw digest.
class PVStringMD5 final {
public:
    // 32 lower-case hex digits.
    static QString MD5(const QString& text);
    // The 16 digest bytes.
    static QByteArray MD5CharData(const QString& text);
};
