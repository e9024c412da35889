/*
 * Builds a tel: URL from the number and opens it through the shared Dialer.
 */
#include "tellObject.h"

#include "platform/app/Dialer.h"

void tellObject::tellActionWithPhoneNum(const QString& phoneNum) {
    Dialer::shared()->openURL(QStringLiteral("tel:") + phoneNum);
}
