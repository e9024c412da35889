#include "NSStringEncrypto.h"

#include "PVValidatieTool.h"
#include "platform/foundation/Foundation.h"

#include <QRegularExpression>

bool NSStringEncrypto::isPhone(const QString& phone) {
    return PVValidatieTool::isPhone(phone);
}

bool NSStringEncrypto::validateTelphone(const QString& mobileNum) {
    // Written for ICU: "\d" there is any Unicode decimal digit, hence the Unicode-properties
    // option. The "|" inside the brackets is a literal member of the class.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("^(0[0-9]{2,3})?([2-9][0-9]{6,7})+(-[0-9]{1,4})?$|"
                                                           "(^(13[0-9]|15[0|3|6|7|8|9]|18[8|9])\\d{8}$)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return !mobileNum.isNull() && re.match(mobileNum).hasMatch();
}

QString NSStringEncrypto::encodeURL(const QString& string) {
    return Foundation::percentEncode(string, QByteArrayLiteral("!*'();:@&=+$,/?%#[]"));
}

QString NSStringEncrypto::encodeImageURL(const QString& string) {
    return Foundation::percentEncode(string, QByteArrayLiteral("!*'();:@&=+$,?%#[]"));
}

QString NSStringEncrypto::sha1(const QString& input) {
    return Foundation::sha1Hex(input.toUtf8());
}
