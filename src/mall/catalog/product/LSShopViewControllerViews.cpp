// The product page's views, as its layout file gives them: the outer scroll view with the picture
// pager, the product panel, the choice row and the container of the "guess you like" grid; the
// navigation bar's back and cart buttons. The bottom bar is ProductBuyBar's.
#include "LSShopViewController.h"

#include "ProductActivityStrip.h"
#include "ProductBuyBar.h"
#include "ProductDetailRows.h"
#include "ProductPicturePager.h"
#include "ShopDetailViews.h"
#include "mall/order/LSCartButton.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "ui/StrikeThroughLabel.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kInfoHeight = 146;
constexpr int kGap = 8;
constexpr int kClassHeight = 31;
const QColor kPageGrey = QColor::fromRgbF(0.973f, 0.973f, 0.973f);

} // namespace

using namespace ShopDetailViews;

void LSShopViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(kPageGrey));
    setView(view);
    buildContent();
    // The bottom bar: the call button and the purchases.
    m_bar = new ProductBuyBar(this, m_cartGate);
    connect(m_bar.data(), &ProductBuyBar::askOnlineTapped, this, &LSShopViewController::askOnlineClick);
    connect(m_bar.data(), &ProductBuyBar::sameTypeTapped, this, [this] { showOtherProducts(buyButton()); });
}

void LSShopViewController::buildContent() {
    const int width = view()->width();
    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, width, view()->height() - kFooterHeight);
    m_scrollView->setAlwaysBounceVertical(true);
    m_content = new QWidget(m_scrollView->contentView());
    m_content->setObjectName(QStringLiteral("shopContent"));

    m_pictures = new ProductPicturePager(m_content, width, this);
    connect(m_pictures->scrollerView(), &ScrollView::didEndDecelerating, this,
            [this] { m_pictures->pagerStopped(picturePageWidth()); });

    // Over the pictures: the activity strip along their foot, the activity-over overlay across
    // them and the group buy's turned discount badge at their top right. The page indicator stays
    // in front of the strip.
    m_strip = new ProductActivityStrip(m_content, width, kPagerHeight, this);
    connect(m_strip.data(), &ProductActivityStrip::countdownRanOut, this,
            &LSShopViewController::countdownRanOut);
    m_pictures->showPageView()->raise();

    m_infoView = namedPanel(m_content, "productInfo", QStringLiteral("white"));
    m_infoView->setGeometry(0, kPagerHeight, width, kInfoHeight);
    m_labelGoodsName = styledLabel(m_infoView, "labelGoodsName", 16, QStringLiteral("rgb(51, 51, 51)"));
    m_labelGoodsName->setWordWrap(true);
    m_labelGoodsName->setGeometry(12, 8, width - 24, 46);
    m_saleValue = styledLabel(m_infoView, "saleValue", 22, QStringLiteral("rgb(255, 80, 0)"));
    m_saleValue->setGeometry(12, 56, 140, 30);
    m_oldValue = new StrikeThroughLabel(m_infoView);
    m_oldValue->setObjectName(QStringLiteral("oldValue"));
    m_oldValue->setFont(Font::systemFontOfSize(12));
    m_oldValue->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    m_oldValue->setGeometry(158, 64, width - 170, 18);
    // Sales, viewers and good reviews, each after its caption.
    const int column = (width - 24) / 3;
    const struct {
        const char* caption;
        QPointer<QLabel>* value;
        const char* name;
    } columns[] = {{"月销", &m_saleNumber, "saleNumber"},
                   {"浏览", &m_labelFindPoints, "labelFindPoints"},
                   {"好评", &m_commentNum, "commentNum"}};
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = styledLabel(m_infoView, nullptr, 12, QStringLiteral("rgb(153, 153, 153)"));
        caption->setText(QString::fromUtf8(columns[i].caption));
        caption->setGeometry(12 + i * column, 92, 28, 18);
        *columns[i].value =
            styledLabel(m_infoView, columns[i].name, 12, QStringLiteral("rgb(102, 102, 102)"));
        (*columns[i].value)->setGeometry(12 + i * column + 30, 92, column - 32, 18);
    }
    m_remainLab = styledLabel(m_infoView, "remainLab", 12, QStringLiteral("rgb(255, 80, 0)"));
    m_remainLab->setText(QStringLiteral("库存紧张，仅剩"));
    m_remainLab->setGeometry(12, 118, 86, 18);
    m_remainCountLab = styledLabel(m_infoView, "remainCountLab", 12, QStringLiteral("rgb(255, 80, 0)"));
    m_remainCountLab->setGeometry(98, 118, 80, 18);
    m_remainLab->hide();
    m_remainCountLab->hide();

    m_classView = namedPanel(m_content, "classView", QStringLiteral("white"));
    m_classViewHeight = new LayoutConstraint(kClassHeight, this);
    m_attributeLabel = styledLabel(m_classView, "attributeLabel", 13, QStringLiteral("rgb(51, 51, 51)"));
    m_attributeLabel->setGeometry(12, 0, width - 40, kClassHeight);
    m_attributeLabel->setText(kChooseHint);
    QPushButton* choose = clearButton(m_classView, "classButton");
    choose->setGeometry(0, 0, width, kClassHeight);
    connect(choose, &QPushButton::clicked, this, &LSShopViewController::clickToSelectType);
    m_classView->hide();

    // The rows below the choice row: the detail pictures and the reviews.
    m_detailRows = new ProductDetailRows(m_content, width, this);
    connect(m_detailRows.data(), &ProductDetailRows::detailTapped, this,
            &LSShopViewController::showDetailView);
    connect(m_detailRows.data(), &ProductDetailRows::commentTapped, this,
            &LSShopViewController::clickComment);

    m_tempContentView = new QWidget(m_content);
    m_tempContentView->setObjectName(QStringLiteral("tempContentView"));
    m_heightConstraint = new LayoutConstraint(0, this);
    connect(m_classViewHeight.data(), &LayoutConstraint::constantChanged, this,
            &LSShopViewController::layoutContent);
    connect(m_heightConstraint.data(), &LayoutConstraint::constantChanged, this,
            &LSShopViewController::layoutContent);
    layoutContent();
}

void LSShopViewController::layoutContent() {
    if (!m_content) return;
    const int width = view()->width();
    const int classY = kPagerHeight + kInfoHeight + kGap;
    const int classHeight = int(m_classViewHeight->constant());
    m_classView->setGeometry(0, classY, width, classHeight);
    const int rowsY = classY + classHeight + (classHeight > 0 ? kGap : 0);
    m_detailRows->view()->setGeometry(0, rowsY, width, 2 * ProductDetailRows::kRowHeight);
    const int gridY = rowsY + 2 * ProductDetailRows::kRowHeight + kGap;
    const int gridHeight = int(m_heightConstraint->constant());
    m_tempContentView->setGeometry(0, gridY, width, gridHeight);
    m_content->setGeometry(0, 0, width, gridY + gridHeight);
    m_scrollView->setContentSize(QSizeF(width, gridY + gridHeight));
}

// The page indicator sits at the pager's bottom right corner, above the activity strip while
// that shows, so it never covers the countdown.
void LSShopViewController::placePageIndicator() {
    const int strip = m_strip->timeStripShown() ? ProductActivityStrip::kStripHeight : 0;
    m_pictures->placeIndicator(view()->width(), strip);
}

void LSShopViewController::buildBarItems() {
    auto* back = new QPushButton;
    back->setObjectName(QStringLiteral("shopDetailBack"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setFlat(true);
    back->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    back->setIcon(QIcon(Image::named(QStringLiteral("shopDetail_fanHui"))));
    back->setIconSize(QSize(30, 30));
    back->resize(40, 40);
    connect(back, &QPushButton::clicked, this, &LSShopViewController::popAction);
    setBackAction([this] { popAction(); }); // the drag back goes this way too
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(back, this));

    m_shopCartButton = new LSCartButton;
    m_shopCartButton->setObjectName(QStringLiteral("shopDetailCart"));
    m_shopCartButton->setFlat(true);
    m_shopCartButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_shopCartButton->setIcon(QIcon(Image::named(QStringLiteral("shopDetail_gwc"))));
    m_shopCartButton->setIconSize(QSize(30, 30));
    m_shopCartButton->resize(40, 44);
    BarButtonItem* cart = BarButtonItem::withCustomView(m_shopCartButton, this);
    cart->setProperty("barFrame", QRect(-42, 0, 40, 44));
    navigationItem()->setRightBarButtonItem(cart);
}
