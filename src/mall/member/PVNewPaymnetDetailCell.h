#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QVariantMap>

// A wallet record row ("PVNewPaymnetDetailCell"): what it was for ("event"), the amount in amber
// ("-%@" for an expense, "type" "0", "+%@" otherwise), the balance after it ("余额：%@") and its
// time. Amounts are read in whole fen and shown with two decimals (money()). A tap does nothing.
class PVNewPaymnetDetailCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PVNewPaymnetDetailCell");

    explicit PVNewPaymnetDetailCell(QWidget* parent = nullptr);

    // The wallet's amounts come in yuan (Money::fromYuan), shown with two decimals.
    // The signed amount of a record: "-" for type "0", "+" for any other.
    static QString amountText(const QVariantMap& record);
    static QString balanceText(const QVariantMap& record);

    void setRecord(const QVariantMap& record);

    QLabel* paymentMsgLblOutlet() const { return m_paymentMsgLblOutlet; }
    QLabel* paymentMoneyLblOutlet() const { return m_paymentMoneyLblOutlet; }
    QLabel* paymentYuELblOuglet() const { return m_paymentYuELblOuglet; }
    QLabel* paymentTimeLblOutlet() const { return m_paymentTimeLblOutlet; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_paymentMsgLblOutlet;
    QPointer<QLabel> m_paymentMoneyLblOutlet;
    QPointer<QLabel> m_paymentYuELblOuglet;
    QPointer<QLabel> m_paymentTimeLblOutlet;
};
