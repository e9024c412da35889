#include "LSEvaluateForProductCell.h"

#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"

#include <QLabel>

namespace {
const QColor kDark(51, 51, 51);
const QColor kGrey(153, 153, 153);
const QColor kOrange(255, 102, 0);

QLabel* makeLabel(QWidget* parent, const char* name, qreal size, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Font::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QString textField(const QVariantMap& record, const char* key) {
    return Foundation::textOf(record.value(QLatin1String(key)));
}
} // namespace

LSEvaluateForProductCell::LSEvaluateForProductCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    Layer* border = Layer::of(this);
    border->setBorderWidth(0.5);
    border->setBorderColor(QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    QWidget* content = contentView();
    const int width = Screen::width();
    m_productImageView = new QLabel(content);
    m_productImageView->setObjectName(QStringLiteral("productImageView"));
    m_productImageView->setScaledContents(true);
    m_productImageView->setGeometry(10, 12, 80, 80);
    m_productNameLabel = makeLabel(content, "productNameLabel", 14, kDark);
    m_productNameLabel->setGeometry(100, 12, width - 110, 20);
    m_specLabel = makeLabel(content, "specLabel", 12, kGrey);
    m_specLabel->setGeometry(100, 42, width - 110, 18);
    m_timeLabel = makeLabel(content, "timeLabel", 12, kGrey);
    m_timeLabel->setGeometry(100, 70, width - 110, 18);
    m_amountCaptionLabel = makeLabel(content, "amountCaptionLabel", 13, kDark);
    m_amountCaptionLabel->setText(QStringLiteral("商品金额："));
    m_amountCaptionLabel->setGeometry(width - 170, 104, 70, 20);
    m_amountCaptionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_priceLabel = makeLabel(content, "priceLabel", 14, kOrange);
    m_priceLabel->setGeometry(width - 100, 104, 90, 20);
}

QString LSEvaluateForProductCell::priceText(const QVariant& amount) {
    return QStringLiteral("￥%1").arg(Numbers::realValue(amount) / 100.0, 0, 'f', 2);
}

void LSEvaluateForProductCell::setcontentDic(const QVariantMap& item, const QString& type,
                                             const QString& time) {
    m_timeLabel->setText(time);
    if (type == kGoodsType)
        m_specLabel->setText(textField(item, "skuCodeName"));
    else
        m_specLabel->setText(Foundation::formatted(QStringLiteral("单位：%@   数量：%@"),
                                                   {textField(item, "unit"), textField(item, "buyNumber")}));
    m_productNameLabel->setText(textField(item, "productName"));
    RemoteImageLoader::shared()->setImageWithURL(
        m_productImageView, QUrl(ServerAddress::imageServer() + textField(item, "productImg")),
        Image::named(QStringLiteral("moren_list80W80H")), {}, RemoteImageLoader::RetryFailed);
    m_priceLabel->setText(priceText(item.value(QStringLiteral("amount"))));
}
