/*
 * Reads the code and message out of a server's reply, accepting the forms in which a code may
 * arrive and falling back to -1 or an empty text.
 */
#include "ReplyEnvelope.h"

#include "platform/foundation/Foundation.h"

#include <QVariantMap>

int ReplyEnvelope::code(const QVariant& reply) {
    if (reply.typeId() != QMetaType::QVariantMap) return -1;
    const QVariant value = reply.toMap().value(Code);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toInt();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Only whole numbers count: 200.0 gives 200, while 200.5 gives -1.
        return number == int(number) ? int(number) : -1;
    }
    case QMetaType::QString: {
        bool ok = false;
        // Surrounding white space is tolerated, so " 200 " gives 200.
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : -1;
    }
    default:
        return -1;
    }
}

QString ReplyEnvelope::message(const QVariant& reply) {
    const QVariant msg = reply.toMap().value(Msg);
    return Foundation::isNil(msg) ? QString() : Foundation::describe(msg);
}
