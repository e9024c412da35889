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
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kInfoHeight = ProductInfoPanel::kHeight;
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

    m_info = new ProductInfoPanel(m_content, kPagerHeight, width, this);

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
