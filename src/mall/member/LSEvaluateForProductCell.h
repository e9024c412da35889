#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// One item of an order on the "我的评价" page (134 points): picture, name, the specification (a
// goods order) or unit and count (any other type), the time as given and the amount in yuan.
//
// Object names for tests: "productImageView", "productNameLabel", "specLabel", "timeLabel",
// "amountCaptionLabel", "priceLabel".
class LSEvaluateForProductCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LSEvaluateForProductCell");
    static inline const QString kGoodsType = QStringLiteral("商品类");
    static inline const QString kServiceType = QStringLiteral("服务类");
    static constexpr int kHeight = 134;

    explicit LSEvaluateForProductCell(QWidget* parent = nullptr);

    void setcontentDic(const QVariantMap& item, const QString& type, const QString& time);

private:
    QLabel* m_productImageView;
    QLabel* m_productNameLabel;
    QLabel* m_specLabel;
    QLabel* m_timeLabel;
    QLabel* m_amountCaptionLabel;
    QLabel* m_priceLabel;
};
