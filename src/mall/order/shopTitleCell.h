#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// The merchant title row of the service order confirmation: "%@>" of the selected village's name
// and the merchant's "storeName".
class shopTitleCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("shopTitleCell");

    explicit shopTitleCell(QWidget* parent = nullptr);

    // {"storeId", "storeName"}.
    void setStoreDic(const QVariantMap& storeDic);

    QLabel* villageNameLable() const { return m_villageNameLable; }
    QLabel* storeNameLable() const { return m_storeNameLable; }

private:
    QLabel* m_villageNameLable;
    QLabel* m_storeNameLable;
};
