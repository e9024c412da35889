/*
 * Builds and fills one product row of the mall's lists. The constructor makes the parts once, with
 * the cart controls coming from CartControls, and layoutSubviews places them from the cell's
 * current size. showMore then writes a record into the same widgets, setting each part it handles
 * anew, so a reused row does not keep an earlier product's state. The static helpers for row
 * height, picture path and prices need no cell, so other code can call them too; LSViewBottomCell
 * uses picturePath.
 */
#include "LSShopCell.h"

#include "CartControls.h"
#include "mall/member/MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StyleSheet.h"
#include "ui/StrikeThroughLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
const QString kSellOverImage = QStringLiteral("mall_sellOver");
const int kShopPicture = 80;
const int kShopTextX = 100;
// The same size as CartControls::kWidth and kHeight, in which the controls are laid out. Keep them
// equal, since a smaller group would clip its buttons.
const int kControlsWidth = 100;
const int kControlsHeight = 30;
} // namespace

LSShopCell::LSShopCell(QWidget* parent)
    : TableViewCell(parent) {
    QWidget* content = contentView();
    m_back = MallPageSupport::part<QWidget>(content, "back");
    m_back->setAttribute(Qt::WA_StyledBackground);
    m_back->setStyleSheet(QStringLiteral("#back { background: white; }"));
    m_viewImageViewBack = MallPageSupport::part<QWidget>(m_back, "viewImageViewBack");
    m_imageView1 = MallPageSupport::part<QLabel>(m_viewImageViewBack, "imageView1");
    m_imageView1->setScaledContents(true);
    m_sellImageView = MallPageSupport::part<QLabel>(m_viewImageViewBack, "sellImageView");
    m_sellImageView->setScaledContents(true);
    m_sellImageView->setPixmap(Image::named(kSellOverImage));
    m_productDownView = MallPageSupport::part<QWidget>(m_viewImageViewBack, "productDownView");
    m_productDownView->setAttribute(Qt::WA_StyledBackground);
    auto* down = new QLabel(QStringLiteral("已下架"), m_productDownView);
    down->setAlignment(Qt::AlignCenter);
    down->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; font-size: 14px; }"));
    down->setGeometry(0, 0, kShopPicture, kShopPicture);
    m_productDownView->hide();

    m_topView = MallPageSupport::part<QWidget>(m_back, "topView");
    m_topImage = MallPageSupport::part<QLabel>(m_topView, "topImage");
    m_topImage2 = MallPageSupport::part<QLabel>(m_topView, "topImage2");
    m_topLabel = MallPageSupport::part<QLabel>(m_topView, "topLabel");
    m_topView->setGeometry(4, 4, 28, 32);
    // The three rank parts share one rectangle, so they cover each other and the page has to
    // choose which to show.
    for (QLabel* badge : {m_topImage.data(), m_topImage2.data(), m_topLabel.data()}) {
        badge->setGeometry(0, 0, 28, 32);
        badge->setScaledContents(true);
    }
    m_topView->hide();

    m_shopName = MallPageSupport::part<QLabel>(m_back, "shopName");
    m_shopName->setWordWrap(true);
    m_shopName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_shopName->setFont(Font::systemFontOfSize(14));
    m_shopName->setStyleSheet(QStringLiteral("QLabel { color: rgb(51, 51, 51); background: transparent; }"));
    m_labelMonly = MallPageSupport::part<QLabel>(m_back, "labelMonly");
    // showMore writes a span with its own font size, which plain text would show as markup.
    m_labelMonly->setTextFormat(Qt::RichText);
    m_labelMonly->setFont(Font::systemFontOfSize(16));
    m_labelMonly->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(255, 59, 48); background: transparent; }"));
    m_labelShiChangJia = MallPageSupport::part<StrikeThroughLabel>(m_back, "labelShiChangJia");
    m_labelShiChangJia->setFont(Font::systemFontOfSize(11));
    m_labelShiChangJia->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(153, 153, 153); background: transparent; }"));
    // The controls go into m_back and layoutSubviews places every part, so this order has to stay:
    // parts, controls, layout.
    buildCartControls();
    layoutSubviews();
}

// Copies the pointers into the cell's own QPointers, which become null if a widget is deleted; the
// local struct is then dropped.
void LSShopCell::buildCartControls() {
    const CartControls controls = CartControls::build(m_back);
    m_moreAddToShopCallView = controls.moreAddToShopCallView;
    m_moreAddBtn = controls.moreAddBtn;
    m_moreShopCallLbl = controls.moreShopCallLbl;
    m_oneAddShopCallView = controls.oneAddShopCallView;
    m_oneSubShopCallBtnImg = controls.oneSubShopCallBtnImg;
    m_oneSubShopCallBtn = controls.oneSubShopCallBtn;
    m_oneShopCallLbl = controls.oneShopCallLbl;
    m_oneAddShopCallBtn = controls.oneAddShopCallBtn;
}

LSShopCell* LSShopCell::loadFromNib() {
    auto* cell = new LSShopCell;
    Storyboard::applyDecodedWidgetHook(cell);
    return cell;
}

// On a screen 414 wide this gives 106 * 414 / 375, about 117.02; at 375 or less it stays 106.
qreal LSShopCell::rowHeight() {
    return Screen::width() > 375 ? 106.0 * Screen::width() / 375 : 106.0;
}

QString LSShopCell::picturePath(const QVariantMap& record, bool isBuyed) {
    const QString path = Foundation::textOf(record.value(QStringLiteral("listImg")));
    return isBuyed ? path : firstPicture(path);
}

// "a.png;b.png|c.png" is cut to "a.png;b.png" and then to "a.png". Text without either separator
// comes back whole, and empty text stays empty.
QString LSShopCell::firstPicture(const QString& listImg) {
    return listImg.section(QLatin1Char('|'), 0, 0).section(QLatin1Char(';'), 0, 0);
}

// With "isSingle" "Y", a price of 1000, a market price of 1500 and a selling price of 200 give
// 1200 and 1700 fen. For any other value the first two are returned as they are.
std::pair<Money, Money> LSShopCell::prices(const QVariantMap& record) {
    Money price = Money::fromFen(record, "productPrice");
    Money market = Money::fromFen(record, "marketPrice");
    if (Foundation::textOf(record.value(QStringLiteral("isSingle"))) == QLatin1String("Y")) {
        price += Money::fromFen(record, "sellingPrice");
        market += Money::fromFen(record, "sellingPrice");
    }
    return {price, market};
}

void LSShopCell::showMore(const QVariantMap& record, bool isBuyed) {
    m_cellDic = record;
    // The pointers must follow the order in which CartControls declares its fields. Several
    // neighbours have the same type, so a swapped pair would still compile.
    CartControls{m_moreAddToShopCallView, m_moreAddBtn,        m_moreShopCallLbl, m_oneAddShopCallView,
                 m_oneSubShopCallBtnImg,  m_oneSubShopCallBtn, m_oneShopCallLbl,  m_oneAddShopCallBtn}
        .show(record);

    const QString path = picturePath(record, isBuyed);
    // Without a path no address is asked; the call still replaces a load of the row's earlier record.
    RemoteImageLoader::shared()->setImageWithURL(
        m_imageView1, path.isEmpty() ? QUrl() : QUrl(ServerAddress::imageServer() + path),
        Image::named(kPlaceholder));

    setSelectionStyle(SelectionStyle::Gray);
    // Set apart from the off-sale overlay below, so a record can show both marks at once.
    m_sellImageView->setVisible(Numbers::saturatedInteger(record.value(QStringLiteral("stock"))) <= 0);
    const bool down =
        Foundation::textOf(record.value(QStringLiteral("productStatus"))) == QLatin1String("down");
    StyleSheet::set(m_productDownView, QStringLiteral("background: rgba(153, 153, 153, 0.8);"));
    m_productDownView->setVisible(down);
    m_shopName->setText(Foundation::textOf(record.value(QStringLiteral("productName"))));

    const auto [price, market] = prices(record);
    // This font is not set on a label; only its point size goes into the span, which makes the
    // currency sign smaller than the amount.
    const QFont small = Font::systemFontOfSize(9);
    m_labelMonly->setText(QStringLiteral("<span style=\"font-size:%1pt\">￥</span>%2")
                              .arg(small.pointSizeF())
                              .arg(price.yuanText()));
    m_labelShiChangJia->setStrikeThroughEnabled(true);
    m_labelShiChangJia->setText(QStringLiteral("超市价:") + market.text());
}

// Passes false on whatever was asked, so a pressed row does not take the highlighted look.
void LSShopCell::setHighlighted(bool highlighted, bool animated) {
    Q_UNUSED(highlighted);
    TableViewCell::setHighlighted(false, animated);
}

// The base class gets the real state, but the colours set after it are the same for selected and
// unselected, so back stays white either way.
void LSShopCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    setBackgroundColor(QColor::fromRgbF(0.925f, 0.925f, 0.925f));
    StyleSheet::set(m_back, QStringLiteral("#back { background: white; }"));
}

// For a cell 375 wide and 106 high, top is (106 - 1 - 80) / 2 = 12. The name then spans y 12 to
// 52, the price 54 to 76 and the market price 76 to 92, level with the picture's lower edge.
void LSShopCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // m_back is null until the constructor has made it, and a layout call before that has nothing
    // to place.
    if (!m_back) return;
    const int w = width();
    const int h = height();
    m_back->setGeometry(0, 0, w, qMax(0, h - 1));
    const int top = qMax(0, (h - 1 - kShopPicture) / 2);
    m_viewImageViewBack->setGeometry(10, top, kShopPicture, kShopPicture);
    m_imageView1->setGeometry(0, 0, kShopPicture, kShopPicture);
    m_sellImageView->setGeometry(12, 12, kShopPicture - 24, kShopPicture - 24);
    m_productDownView->setGeometry(0, 0, kShopPicture, kShopPicture);
    m_shopName->setGeometry(kShopTextX, top, w - kShopTextX - 10, 40);
    m_labelMonly->setGeometry(kShopTextX, top + kShopPicture - 38, w - kShopTextX - kControlsWidth - 10, 22);
    m_labelShiChangJia->setGeometry(kShopTextX, top + kShopPicture - 16, w - kShopTextX - kControlsWidth - 10,
                                    16);
    // At width 375 the controls start at x 269, and the price labels end at 265, so they do not
    // meet. Both groups take this one rectangle because CartControls::show makes only one of them
    // visible.
    const QRect controls(w - kControlsWidth - 6, top + kShopPicture - kControlsHeight - 2, kControlsWidth,
                         kControlsHeight);
    m_moreAddToShopCallView->setGeometry(controls);
    m_oneAddShopCallView->setGeometry(controls);
}
