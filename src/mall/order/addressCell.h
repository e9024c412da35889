#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// The delivery address row of the order confirmations (70 points): the receiver, the phone and
// the address ("%@%@" of "villageName" and "houseNumber") in addressView; without an address
// addressView is hidden and noAddressView ("请添加收货地址") shows through.
//
// Object names for tests: "addressView", "noAddressView", "userNameLable", "phoneLable",
// "addressLable".
class addressCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("addressCell");
    static inline const QString kNoAddress = QStringLiteral("请添加收货地址");

    explicit addressCell(QWidget* parent = nullptr);

    // A DeliveryAddress record; an empty one shows the no-address state.
    void setAddressMessDic(const QVariantMap& addressMessDic);

    QWidget* addressView() const { return m_addressView; }
    QWidget* noAddressView() const { return m_noAddressView; }
    QLabel* userNameLable() const { return m_userNameLable; }
    QLabel* phoneLable() const { return m_phoneLable; }
    QLabel* addressLable() const { return m_addressLable; }

private:
    QWidget* m_addressView;
    QWidget* m_noAddressView;
    QLabel* m_userNameLable;
    QLabel* m_phoneLable;
    QLabel* m_addressLable;
};
