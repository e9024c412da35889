#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A goods line of a standard service order (84 points): picture, name, "单位:%@" and "x%@".
//
// Object names for tests: "goodsImageView", "goodsNameLable", "goodsNuitLable", "buyCountLable".
class Mall_orderGoodsCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_orderGoodsCell");

    explicit Mall_orderGoodsCell(QWidget* parent = nullptr);

    void setGoodsDic(const QVariantMap& goods);
    QVariantMap goodsDic() const { return m_goods; }

private:
    QVariantMap m_goods;
    QLabel* m_goodsImageView;
    QLabel* m_goodsNameLable;
    QLabel* m_goodsNuitLable;
    QLabel* m_buyCountLable;
};
