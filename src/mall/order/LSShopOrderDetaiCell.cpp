/*
 * Lays out one goods line at fixed places and fills it from a map. The constructor creates the
 * labels once, and each later call of showWithDic overwrites all of them, so a reused row keeps no
 * text from the line before.
 */
#include "LSShopOrderDetaiCell.h"

#include "OrderRowSupport.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
const QColor kPrice = QColor::fromRgbF(1, 0.4f, 0);
} // namespace

// The picture takes 12 + 75 + 12 = 99 points, which gives the texts their left edge. Name and
// count both end 12 points before the screen's right edge.
LSShopOrderDetaiCell::LSShopOrderDetaiCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    const int w = Screen::width();
    m_productImageView = pictureView(contentView());
    m_productImageView->setObjectName(QStringLiteral("productImageView"));
    m_productImageView->setGeometry(12, 12, 75, 75);
    m_productNameLabel =
        label(contentView(), "productNameLabel", 14, kDarkText, Qt::AlignLeft | Qt::AlignTop);
    m_productNameLabel->setWordWrap(true);
    m_productNameLabel->setGeometry(99, 12, w - 111, 36);
    m_qualityName = label(contentView(), "qualityName", 12, kGreyText);
    m_qualityName->setGeometry(99, 50, w - 111, 16);
    m_valueLabel = label(contentView(), "valueLabel", 14, kPrice);
    m_valueLabel->setGeometry(99, 68, w - 200, 20);
    m_countLabel = label(contentView(), "countLabel", 13, kGreyText, Qt::AlignRight | Qt::AlignVCenter);
    m_countLabel->setGeometry(w - 112, 68, 100, 20);
}

void LSShopOrderDetaiCell::showWithDic(const QVariantMap& line) {
    using namespace OrderRowSupport;
    m_productNameLabel->setText(Values::textOrEmpty(line, "productName"));
    m_qualityName->setText(Values::textOrEmpty(line, "skuCodeName"));
    // A missing or non-numeric quantity becomes 0, and the row then shows "共0件".
    const qint64 quantity = line.value(QStringLiteral("quantity")).toLongLong();
    const Money amount = Money::fromFen(line, "amount");
    m_countLabel->setText(QStringLiteral("共%1件").arg(quantity));
    // The amount is the price of one piece in fen: 1250 with a quantity of 3 makes a total of
    // 37.50 yuan.
    m_valueLabel->setText(amount.timesText(quantity));
    loadPicture(m_productImageView, directImageUrl(Values::textOrEmpty(line, "productImg")),
                kListPlaceholder);
}
