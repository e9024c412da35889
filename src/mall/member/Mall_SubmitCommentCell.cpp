#include "Mall_SubmitCommentCell.h"

#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <QLabel>

namespace {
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

Mall_SubmitCommentCell::Mall_SubmitCommentCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    const int width = Screen::width();
    m_goodsImageView = new QLabel(content);
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    m_goodsImageView->setScaledContents(true);
    m_goodsImageView->setGeometry(10, 10, 64, 64);
    m_goodsNameLabel = makeLabel(content, "goodsNameLabel", 14, QColor(51, 51, 51));
    m_goodsNameLabel->setGeometry(84, 14, width - 94, 20);
    m_goodsCountLabel = makeLabel(content, "goodsCountLabel", 12, QColor(153, 153, 153));
    m_goodsCountLabel->setGeometry(84, 48, 60, 20);
    m_goodsUnitLabel = makeLabel(content, "goodsUnitLabel", 12, QColor(153, 153, 153));
    m_goodsUnitLabel->setGeometry(150, 48, width - 160, 20);
}

void Mall_SubmitCommentCell::setGoodsDic(const QVariantMap& goodsDic) {
    m_goodsDic = goodsDic;
    RemoteImageLoader::shared()->setImageWithURL(
        m_goodsImageView, QUrl(ServerAddress::imageServer() + textField(goodsDic, "productImg")),
        Image::named(QStringLiteral("moren_list80W80H")), {}, RemoteImageLoader::RetryFailed);
    m_goodsNameLabel->setText(textField(goodsDic, "productName"));
    m_goodsCountLabel->setText(textField(goodsDic, "buyNumber"));
    m_goodsUnitLabel->setText(textField(goodsDic, "unit"));
}
