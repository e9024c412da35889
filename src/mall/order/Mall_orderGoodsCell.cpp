/*
 * Lays out and fills one goods line of an order. The constructor builds the picture and three
 * labels once at fixed places, and setGoodsDic() then replaces their contents, so a reused cell
 * takes on the next goods record without being built again.
 */
#include "Mall_orderGoodsCell.h"

#include "OrderRowSupport.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

Mall_orderGoodsCell::Mall_orderGoodsCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(QColor(250, 250, 250));
    const int w = Screen::width();
    m_goodsImageView = pictureView(contentView());
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    // The picture sits 12 points from the top and is 60 high, which leaves 12 below it in a row 84
    // high.
    m_goodsImageView->setGeometry(15, 12, 60, 60);
    m_goodsNameLable = label(contentView(), "goodsNameLable", 14, kDarkText);
    m_goodsNameLable->setGeometry(88, 14, w - 160, 20);
    m_goodsNuitLable = label(contentView(), "goodsNuitLable", 12, kGreyText);
    m_goodsNuitLable->setGeometry(88, 48, w - 160, 18);
    m_buyCountLable = label(contentView(), "buyCountLable", 13, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_buyCountLable->setGeometry(w - 75, 14, 60, 20);
}

void Mall_orderGoodsCell::setGoodsDic(const QVariantMap& goods) {
    using namespace OrderRowSupport;
    m_goods = goods;
    m_goodsNameLable->setText(Values::textOrEmpty(goods, "productName"));
    // The prefix is added whatever the record holds, so an empty unit still shows the label's
    // fixed part.
    m_goodsNuitLable->setText(QStringLiteral("单位:") + Values::textOrEmpty(goods, "unit"));
    m_buyCountLable->setText(QStringLiteral("x") + Values::textOrEmpty(goods, "buyNumber"));
    loadPicture(m_goodsImageView, componentImageUrl(Values::textOrEmpty(goods, "productImg")),
                kServicePlaceholder);
}
