/*
 * Builds one goods row from fixed frames measured off the screen width, then fills its labels and
 * picture from an item map. The tap handler is installed at construction, but the page it reports
 * to is only stored by loadDataWithGoodsMess, so a tap before that call does nothing.
 */
#include "Mall_orderMessGoodsView.h"

#include "Mall_orderMessViewController.h"
#include "OrderRowSupport.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>

Mall_orderMessGoodsView::Mall_orderMessGoodsView(QWidget* parent)
    : QWidget(parent) {
    using namespace OrderRowSupport;
    const int w = Screen::width();
    resize(w, kHeight);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("Mall_orderMessGoodsView { background: white; }"));
    m_goodsImageView = pictureView(this);
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    m_goodsImageView->setGeometry(15, 12, 60, 60);
    m_goodsNameLable = label(this, "goodsNameLable", 14, kDarkText);
    // The name ends where the price column starts: 85 + (w - 180) = w - 95. At w = 375 that is x =
    // 280, and the price then runs to 360, leaving a 15 point margin.
    m_goodsNameLable->setGeometry(85, 12, w - 180, 20);
    m_goodsUnitLable = label(this, "goodsUnitLable", 12, kGreyText);
    m_goodsUnitLable->setGeometry(85, 52, w - 180, 18);
    m_goodsPriceLable = label(this, "goodsPriceLable", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_goodsPriceLable->setGeometry(w - 95, 12, 80, 20);
    m_goodsBuyCountLable =
        label(this, "goodsBuyCountLable", 12, kGreyText, Qt::AlignRight | Qt::AlignVCenter);
    m_goodsBuyCountLable->setGeometry(w - 95, 52, 80, 18);
    auto* line = new QWidget(this);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background: #f2f2f2;"));
    // The divider takes the row's own last point, so rows stacked every kHeight need no extra gap.
    line->setGeometry(0, kHeight - 1, w, 1);
    initTapGe();
}

void Mall_orderMessGoodsView::initTapGe() {
    // The tag is read when the tap happens, so the creator may set it after construction. m_page
    // turns null by itself if the page is destroyed first.
    new TapGestureRecognizer(this, [this](GestureRecognizer*) {
        if (m_page) m_page->selectedGoods(Tag::of(this));
    });
}

void Mall_orderMessGoodsView::loadDataWithGoodsMess(const QVariantMap& goods,
                                                    Mall_orderMessViewController* page) {
    using namespace OrderRowSupport;
    m_page = page;
    loadPicture(m_goodsImageView, directImageUrl(Values::textOrEmpty(goods, "productImg")), kListPlaceholder);
    m_goodsNameLable->setText(Values::textOrEmpty(goods, "productName"));
    m_goodsUnitLable->setText(QStringLiteral("单位:") + Values::textOrEmpty(goods, "unit"));
    m_goodsPriceLable->setText(Money::fromFen(goods, "amount").text());
    m_goodsBuyCountLable->setText(QStringLiteral("x") + Values::textOrEmpty(goods, "buyNumber"));
}
