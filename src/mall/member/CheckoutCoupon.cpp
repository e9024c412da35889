/*
 * Reads a coupon's values from its kept record on demand: whole numbers through
 * Numbers::saturatedInteger and texts through text(), whose result startDay and lastDay cut to the
 * day.
 */
#include "CheckoutCoupon.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {
// "2020-01-02 08:00:00" gives "2020-01-02". A text without a blank comes back whole, and one that
// starts with a blank gives an empty text.
QString beforeFirstBlank(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}
} // namespace

QList<CheckoutCoupon> CheckoutCoupon::listFrom(const QVariant& stampsList) {
    QList<CheckoutCoupon> coupons;
    for (const QVariant& element : Values::list(stampsList))
        coupons << CheckoutCoupon(element.toMap());
    return coupons;
}

qint64 CheckoutCoupon::typeId() const {
    return Numbers::saturatedInteger(m_record.value(QStringLiteral("typeId")));
}

qint64 CheckoutCoupon::conditionValue() const {
    return Numbers::saturatedInteger(m_record.value(QStringLiteral("condition")));
}

QString CheckoutCoupon::startDay() const {
    return beforeFirstBlank(text("startDate"));
}

QString CheckoutCoupon::lastDay() const {
    return beforeFirstBlank(text("lastDate"));
}

QString CheckoutCoupon::text(const char* key) const {
    // Missing and null both read as "": the row never shows "(null)" or "<null>".
    return Foundation::textOf(m_record.value(QString::fromLatin1(key)));
}
