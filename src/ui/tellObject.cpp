#include "tellObject.h"

#include "platform/Dialer.h"

void tellObject::tellActionWithPhoneNum(const QString& phoneNum) {
    Dialer::shared()->openURL(QStringLiteral("tel:") + phoneNum);
}
