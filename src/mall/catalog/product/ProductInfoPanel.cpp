/*
 * Lays out a fixed set of labels once and afterwards only rewrites their texts, strike-through and
 * visibility. show() can run again for a new record or a new choice: each call works out both
 * prices from its arguments alone, so nothing adds up from one call to the next. Amounts stay in
 * Money until the final text.
 */
#include "ProductInfoPanel.h"

#include "ShopDetailViews.h"
#include "SpecificationChoice.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Font.h"
#include "ui/StrikeThroughLabel.h"

using namespace ShopDetailViews;

ProductInfoPanel::ProductInfoPanel(QWidget* parent, int y, int width, QObject* owner)
    : QObject(owner) {
    m_view = namedPanel(parent, "productInfo", QStringLiteral("white"));
    m_view->setGeometry(0, y, width, kHeight);
    m_labelGoodsName = styledLabel(m_view, "labelGoodsName", 16, QStringLiteral("rgb(51, 51, 51)"));
    m_labelGoodsName->setWordWrap(true);
    m_labelGoodsName->setGeometry(12, 8, width - 24, 46);
    m_saleValue = styledLabel(m_view, "saleValue", 22, QStringLiteral("rgb(255, 80, 0)"));
    m_saleValue->setGeometry(12, 56, 140, 30);
    m_oldValue = new StrikeThroughLabel(m_view);
    m_oldValue->setObjectName(QStringLiteral("oldValue"));
    m_oldValue->setFont(Font::systemFontOfSize(12));
    m_oldValue->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    m_oldValue->setGeometry(158, 64, width - 170, 18);
    // Sales, viewers and good reviews, each after its caption.
    const int column = (width - 24) / 3;
    // The table points at the member fields, so one loop both creates the labels and stores them.
    // At a width of 375 a column is (375 - 24) / 3 = 117 wide: captions start at 12, 129 and 246,
    // and values 30 further on, each 117 - 32 = 85 wide.
    const struct {
        const char* caption;
        QPointer<QLabel>* value;
        const char* name;
    } columns[] = {{"月销", &m_saleNumber, "saleNumber"},
                   {"浏览", &m_labelFindPoints, "labelFindPoints"},
                   {"好评", &m_commentNum, "commentNum"}};
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = styledLabel(m_view, nullptr, 12, QStringLiteral("rgb(153, 153, 153)"));
        caption->setText(QString::fromUtf8(columns[i].caption));
        caption->setGeometry(12 + i * column, 92, 28, 18);
        *columns[i].value = styledLabel(m_view, columns[i].name, 12, QStringLiteral("rgb(102, 102, 102)"));
        (*columns[i].value)->setGeometry(12 + i * column + 30, 92, column - 32, 18);
    }
    m_remainLab = styledLabel(m_view, "remainLab", 12, QStringLiteral("rgb(255, 80, 0)"));
    m_remainLab->setText(QStringLiteral("库存紧张，仅剩"));
    m_remainLab->setGeometry(12, 118, 86, 18);
    m_remainCountLab = styledLabel(m_view, "remainCountLab", 12, QStringLiteral("rgb(255, 80, 0)"));
    m_remainCountLab->setGeometry(98, 118, 80, 18);
    m_remainLab->hide();
    m_remainCountLab->hide();
}

// Defined here because turning a StrikeThroughLabel into a QLabel pointer needs the full class,
// which the header only declares.
QLabel* ProductInfoPanel::oldValue() const {
    return m_oldValue;
}

QString ProductInfoPanel::lookText(const QVariant& lookNumber) {
    if (Numbers::saturatedInteger(lookNumber) >= 1000) return QStringLiteral("999+");
    return Foundation::textOf(lookNumber);
}

void ProductInfoPanel::show(const QVariantMap& record, bool single, const QVariantMap& chosen) {
    m_labelFindPoints->setText(lookText(record.value(QStringLiteral("lookNumber"))));
    // No digit follows the second percent sign, so arg() leaves it as text: 96 gives "(96%)".
    m_commentNum->setText(QStringLiteral("(%1%)").arg(Values::integer(record, "productAvg")));
    m_labelGoodsName->setText(Values::text(record, "productName"));
    // Kept apart because the sale price and the market price both take it. With 1000 fen base, 200
    // chosen and 300 of the record's own, a single-kind product sells at 1500, another at 1200.
    const Money chosenExtra = chosen.isEmpty() ? Money() : Money::fromFen(chosen, "sellingPrice");
    Money price = SpecificationChoice::basePrice(record) + chosenExtra;
    if (single) price += Money::fromFen(record, "sellingPrice");
    m_saleValue->setText(price.text());
    const QVariant market = record.value(QStringLiteral("marketPrice"));
    // Missing, null and zero all mean no market price. Both branches set the strike-through, since
    // the label keeps it from the record shown before.
    if (Foundation::isNull(market) || !market.isValid() || Numbers::saturatedInteger(market) == 0) {
        m_oldValue->setStrikeThroughEnabled(false);
        m_oldValue->setText(QStringLiteral("--"));
    } else {
        m_oldValue->setStrikeThroughEnabled(true);
        const Money old = Money::fromFen(market) + Money::fromFen(record, "sellingPrice") + chosenExtra;
        m_oldValue->setText(QStringLiteral("超市价:") + old.text());
    }
    // A stock of 9 shows the warning and 10 hides it; 0 shows it too.
    const qint64 stock = Values::integer(record, "stock");
    m_remainLab->setVisible(stock <= 9);
    m_remainCountLab->setVisible(stock <= 9);
    if (stock <= 9) m_remainCountLab->setText(Values::text(record, "stock"));
    const QString sales = Values::text(record, "monthlySales");
    m_saleNumber->setText(sales.isEmpty() ? QStringLiteral("0") : sales);
}
