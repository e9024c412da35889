#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One usable coupon of an order, as the mall API server lists it in "data"."stampsList" of
// "common/order/stamp/and/wallet": its id (sent as the order's "cardId"), its kind ("typeId": 1
// discount, 2 full reduction, 4 cash voucher), its value ("discount" in tenths, "lessPrice" in
// yuan), the order amount from which it may be used ("condition", 0 for none), the issuing
// merchant ("companyname", "imgUrl") and its validity ("startDate", "lastDate": a date, a blank and
// a time). Values are kept as sent; the readers below say how each is read.
class CheckoutCoupon final {
public:
    enum Type { Discount = 1, FullReduction = 2, CashVoucher = 4 };

    CheckoutCoupon() = default;
    explicit CheckoutCoupon(const QVariantMap& record)
        : m_record(record) {}
    // One coupon per dictionary of the list; other elements give an empty coupon in their place,
    // so that row numbers stay the server's.
    static QList<CheckoutCoupon> listFrom(const QVariant& stampsList);

    QVariantMap record() const { return m_record; }
    QVariant couponId() const { return m_record.value(QStringLiteral("id")); }
    // The integer value of "typeId" (0 when it has none).
    qint64 typeId() const;
    // The integer value of "condition" (0: no minimum).
    qint64 conditionValue() const;
    // The "%@" texts of the values, "" when missing or null.
    QString discount() const { return text("discount"); }
    QString lessPrice() const { return text("lessPrice"); }
    QString condition() const { return text("condition"); }
    QString companyname() const { return text("companyname"); }
    QString imgUrl() const { return text("imgUrl"); }
    // "startDate" and "lastDate" up to their first blank: the days of validity.
    QString startDay() const;
    QString lastDay() const;

private:
    QString text(const char* key) const;

    QVariantMap m_record;
};
