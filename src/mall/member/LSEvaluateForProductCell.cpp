/*
 * Builds one order item row and fills it. The constructor creates the labels once and places them
 * by fixed numbers and the screen width; setcontentDic then only replaces texts and picture, so
 * one cell can be filled again for another item. Each call writes every field that varies, which
 * keeps values of an earlier item from staying behind.
 */
#include "LSEvaluateForProductCell.h"

#include "MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
const QColor kProductInk(51, 51, 51);
const QColor kDetailGrey(153, 153, 153);
const QColor kPriceOrange(255, 102, 0);
} // namespace

LSEvaluateForProductCell::LSEvaluateForProductCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    Layer* border = Layer::of(this);
    border->setBorderWidth(0.5);
    border->setBorderColor(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    QWidget* content = contentView();
    // Positions derive from the screen width, not the cell's own, and are set only here. On a 375
    // point screen the name spans 100 to 365, the caption 205 to 275 and the price 275 to 365, so
    // the right margin is 10.
    const int width = Screen::width();
    m_productImageView = new QLabel(content);
    m_productImageView->setObjectName(QStringLiteral("productImageView"));
    m_productImageView->setScaledContents(true);
    m_productImageView->setGeometry(10, 12, 80, 80);
    m_productNameLabel = MallPageSupport::label(content, "productNameLabel", 14, kProductInk);
    m_productNameLabel->setGeometry(100, 12, width - 110, 20);
    m_specLabel = MallPageSupport::label(content, "specLabel", 12, kDetailGrey);
    m_specLabel->setGeometry(100, 42, width - 110, 18);
    m_timeLabel = MallPageSupport::label(content, "timeLabel", 12, kDetailGrey);
    m_timeLabel->setGeometry(100, 70, width - 110, 18);
    m_amountCaptionLabel = MallPageSupport::label(content, "amountCaptionLabel", 13, kProductInk);
    m_amountCaptionLabel->setText(QStringLiteral("商品金额："));
    m_amountCaptionLabel->setGeometry(width - 170, 104, 70, 20);
    m_amountCaptionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_priceLabel = MallPageSupport::label(content, "priceLabel", 14, kPriceOrange);
    m_priceLabel->setGeometry(width - 100, 104, 90, 20);
}

void LSEvaluateForProductCell::setcontentDic(const QVariantMap& item, const QString& type,
                                             const QString& time) {
    m_timeLabel->setText(time);
    // Only an exact match with kGoodsType shows the specification; an empty or unknown type falls
    // to unit and count.
    if (type == kGoodsType)
        m_specLabel->setText(Values::text(item, "skuCodeName"));
    else
        m_specLabel->setText(
            Foundation::formatted(QStringLiteral("单位：%@   数量：%@"),
                                  {Values::text(item, "unit"), Values::text(item, "buyNumber")}));
    m_productNameLabel->setText(Values::text(item, "productName"));
    // The item's path is appended to the server address unchanged, so any separator must come from
    // one of the two.
    RemoteImageLoader::shared()->setImageWithURL(
        m_productImageView, QUrl(ServerAddress::imageServer() + Values::text(item, "productImg")),
        Image::named(QStringLiteral("moren_list80W80H")), {}, RemoteImageLoader::RetryFailed);
    // The amount arrives in fen, hundredths of a yuan: 1250 stands for 12.5 yuan.
    m_priceLabel->setText(Money::fromFen(item, "amount").text());
}
