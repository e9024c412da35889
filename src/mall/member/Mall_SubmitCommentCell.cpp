/*
 * Lays out one row for a service item at fixed positions when built, then fills it from a map
 * through setGoodsDic.
 */
#include "Mall_SubmitCommentCell.h"

#include "MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

Mall_SubmitCommentCell::Mall_SubmitCommentCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    const int width = Screen::width();
    m_goodsImageView = new QLabel(content);
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    // Pictures are stretched to the 64 by 64 square whatever their own size.
    m_goodsImageView->setScaledContents(true);
    m_goodsImageView->setGeometry(10, 10, 64, 64);
    m_goodsNameLabel = MallPageSupport::label(content, "goodsNameLabel", 14, QColor(51, 51, 51));
    // Text starts 10 past the picture's right edge (10 + 64 + 10 = 84) and ends 10 before the
    // screen's: at width 375 the name is 281 wide and stops at 365.
    m_goodsNameLabel->setGeometry(84, 14, width - 94, 20);
    m_goodsCountLabel = MallPageSupport::label(content, "goodsCountLabel", 12, QColor(153, 153, 153));
    m_goodsCountLabel->setGeometry(84, 48, 60, 20);
    m_goodsUnitLabel = MallPageSupport::label(content, "goodsUnitLabel", 12, QColor(153, 153, 153));
    m_goodsUnitLabel->setGeometry(150, 48, width - 160, 20);
}

void Mall_SubmitCommentCell::setGoodsDic(const QVariantMap& goodsDic) {
    // All three labels and the picture are set on each call, so a reused row does not keep the
    // previous item's text.
    m_goodsDic = goodsDic;
    RemoteImageLoader::shared()->setImageWithURL(
        m_goodsImageView, QUrl(ServerAddress::imageServer() + Values::text(goodsDic, "productImg")),
        Image::named(QStringLiteral("moren_list80W80H")), {}, RemoteImageLoader::RetryFailed);
    m_goodsNameLabel->setText(Values::text(goodsDic, "productName"));
    m_goodsCountLabel->setText(Values::text(goodsDic, "buyNumber"));
    m_goodsUnitLabel->setText(Values::text(goodsDic, "unit"));
}
