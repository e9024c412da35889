#include "ReplyEnvelope.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

#include <QVariantMap>

int ReplyEnvelope::code(const QVariant& reply) {
    if (reply.typeId() != QMetaType::QVariantMap) return -1;
    // Only a whole number within int's range is a code: 4294967496 is not 200, and 200.5 is
    // no code at all.
    return Numbers::exactInt(reply.toMap().value(Code)).value_or(-1);
}

QString ReplyEnvelope::message(const QVariant& reply) {
    const QVariant msg = reply.toMap().value(Msg);
    return Foundation::isNil(msg) ? QString() : Foundation::describe(msg);
}
