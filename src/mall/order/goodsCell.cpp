/*
 * Lays out a goods row once and fills it through show(), which both setLine() and setGoods() feed
 * after bringing their own record into the same five values.
 */
#include "goodsCell.h"

#include "OrderRowSupport.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

goodsCell::goodsCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    const int w = Screen::width();
    // The card starts one point down and is 99 high, so a one-point line stays free at the top of
    // the 100-point row.
    whiteCard(contentView(), QRect(0, 1, w, 99));
    m_goodsImageView = pictureView(contentView());
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    m_goodsImageView->setGeometry(15, 15, 70, 70);
    m_goodsNameLable = label(contentView(), "goodsNameLable", 14, kDarkText);
    // Starts at 95 and is w - 190 wide, so it ends at w - 95, exactly where the price label
    // begins.
    m_goodsNameLable->setGeometry(95, 15, w - 190, 20);
    m_goodsGuiGeLable = label(contentView(), "goodsGuiGeLable", 12, kGreyText);
    m_goodsGuiGeLable->setGeometry(95, 40, w - 110, 18);
    m_goodsPriceLable =
        label(contentView(), "goodsPriceLable", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_goodsPriceLable->setGeometry(w - 95, 15, 80, 20);
    m_goodsBuyCountLable =
        label(contentView(), "goodsBuyCountLable", 12, kGreyText, Qt::AlignRight | Qt::AlignVCenter);
    m_goodsBuyCountLable->setGeometry(w - 95, 62, 80, 18);
}

// Sets the picture and all four texts on each call, so a reused cell keeps nothing of the row it
// showed before.
void goodsCell::show(const QString& picture, const QString& name, const QString& detail, Money price,
                     qint64 count) {
    OrderRowSupport::loadPicture(m_goodsImageView, OrderRowSupport::directImageUrl(picture),
                                 OrderRowSupport::kListPlaceholder);
    m_goodsNameLable->setText(name);
    m_goodsGuiGeLable->setText(detail);
    m_goodsPriceLable->setText(price.text());
    m_goodsBuyCountLable->setText(QStringLiteral("数量:%1").arg(count));
}

void goodsCell::setLine(const QVariantMap& line) {
    show(Values::textOrEmpty(line, "mobileUrl"), Values::textOrEmpty(line, "productName"),
         Values::textOrEmpty(line, "productSpecificationsGroupName"),
         Money::fromFen(line, "productPrice"),
         Values::intValue(line, "productQuantity"));
}

void goodsCell::setGoods(const GoodsModelPtr& goods) {
    // A null pointer is shown as a default GoodsModel, so the row still replaces its former
    // contents.
    const GoodsModel shown = goods ? *goods : GoodsModel();
    show(shown.goodsIcon, shown.goodsName, QStringLiteral("单位:") + shown.goodsUnit, shown.goodsSalePrice,
         shown.orderCount);
}
