#pragma once

#include "GoodsModel.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A goods row of the order confirmations (100 points): picture, name, specification (or unit),
// price "￥%.2f" of one unit and quantity "数量:%d". The product order confirmation fills it from a
// checkout line (setLine), the service order confirmation from a GoodsModel (setGoods).
//
// Object names for tests: "goodsImageView", "goodsNameLable", "goodsGuiGeLable",
// "goodsBuyCountLable", "goodsPriceLable".
class goodsCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("goodsCell");

    explicit goodsCell(QWidget* parent = nullptr);

    // A checkout line: "mobileUrl", "productName", "productSpecificationsGroupName",
    // "productPrice" (fen) and "productQuantity".
    void setLine(const QVariantMap& line);
    void setGoods(const GoodsModelPtr& goods);

    QLabel* goodsImageView() const { return m_goodsImageView; }
    QLabel* goodsNameLable() const { return m_goodsNameLable; }
    QLabel* goodsGuiGeLable() const { return m_goodsGuiGeLable; }
    QLabel* goodsBuyCountLable() const { return m_goodsBuyCountLable; }
    QLabel* goodsPriceLable() const { return m_goodsPriceLable; }

private:
    void show(const QString& picture, const QString& name, const QString& detail, Money price, qint64 count);

    QLabel* m_goodsImageView;
    QLabel* m_goodsNameLable;
    QLabel* m_goodsGuiGeLable;
    QLabel* m_goodsBuyCountLable;
    QLabel* m_goodsPriceLable;
};
