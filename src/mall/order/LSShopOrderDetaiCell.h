#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A goods line of the product order detail (99 points): picture, name, specification, "共%@件"
// and the line's total ("￥%.2f" of quantity times unit price). A tap does nothing of its own.
//
// Object names for tests: "productImageView", "productNameLabel", "qualityName", "countLabel",
// "valueLabel".
class LSShopOrderDetaiCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LSShopOrderDetaiCell");
    static constexpr int kHeight = 99;

    explicit LSShopOrderDetaiCell(QWidget* parent = nullptr);

    void showWithDic(const QVariantMap& line);

private:
    QLabel* m_productImageView;
    QLabel* m_productNameLabel;
    QLabel* m_qualityName;
    QLabel* m_countLabel;
    QLabel* m_valueLabel;
};
