#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// One service item of the order being rated: picture, name, count and unit.
//
// Object names for tests: "goodsImageView", "goodsNameLabel", "goodsCountLabel", "goodsUnitLabel".
class Mall_SubmitCommentCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_SubmitCommentCell");

    explicit Mall_SubmitCommentCell(QWidget* parent = nullptr);

    QVariantMap goodsDic() const { return m_goodsDic; }
    void setGoodsDic(const QVariantMap& goodsDic);

private:
    QVariantMap m_goodsDic;
    QLabel* m_goodsImageView;
    QLabel* m_goodsNameLabel;
    QLabel* m_goodsCountLabel;
    QLabel* m_goodsUnitLabel;
};
