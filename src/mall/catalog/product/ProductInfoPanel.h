#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

class StrikeThroughLabel;

// The product page's panel under the pictures: the name, the price, the market price ("超市价:"
// and the amount struck through, "--" without one), the monthly sales, the viewers ("999+" from
// 1000), the good reviews ("(96%)") and, at 9 pieces or fewer, "库存紧张，仅剩" with the stock. It
// shows a product record and asks nothing. Object names: "productInfo" with "labelGoodsName",
// "saleValue", "oldValue", "saleNumber", "labelFindPoints", "commentNum", "remainLab",
// "remainCountLab".
class ProductInfoPanel final : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeight = 146;

    // Makes the panel in `parent` at `y`, `width` wide; `owner` keeps it.
    ProductInfoPanel(QWidget* parent, int y, int width, QObject* owner);

    // The viewers text: the number below 1000, else "999+".
    static QString lookText(const QVariant& lookNumber);
    // Shows the record. The price is the product's base price with the chosen entry's
    // ("sellingPrice" of `chosen`, none when empty) and, for a product of a single kind, its own
    // "sellingPrice"; the market price adds the record's "sellingPrice" and the chosen entry's.
    void show(const QVariantMap& record, bool single, const QVariantMap& chosen);

    QWidget* view() const { return m_view; }
    QLabel* labelGoodsName() const { return m_labelGoodsName; }
    QLabel* saleValue() const { return m_saleValue; }
    QLabel* oldValue() const;
    QLabel* saleNumber() const { return m_saleNumber; }
    QLabel* labelFindPoints() const { return m_labelFindPoints; }
    QLabel* commentNum() const { return m_commentNum; }
    QLabel* remainLab() const { return m_remainLab; }
    QLabel* remainCountLab() const { return m_remainCountLab; }

private:
    QPointer<QWidget> m_view;
    QPointer<QLabel> m_labelGoodsName;
    QPointer<QLabel> m_saleValue;
    QPointer<StrikeThroughLabel> m_oldValue;
    QPointer<QLabel> m_saleNumber;
    QPointer<QLabel> m_labelFindPoints;
    QPointer<QLabel> m_commentNum;
    QPointer<QLabel> m_remainLab;
    QPointer<QLabel> m_remainCountLab;
};
