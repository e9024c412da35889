/*
 * Shows a product's detail pictures in a scrolling strip above a bottom bar with call, cart and
 * buy buttons. The bar has no purchase rules of its own: at each appearance mirrorBar() copies the
 * state of the product page's bar, and taps on cart and buy are handed to that page. The pictures
 * are requested once, at the first appearance, and the strip is laid out again as each one
 * arrives. Calling the merchant goes through an action sheet that reports the chosen row back to
 * this page.
 */
#include "LSProductDetailController.h"
#include "LSShopViewController.h"

#include "mall/order/LSCartButton.h"
#include "net/ServerAddress.h"
#include "platform/app/Dialer.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "ui/PicAndTextActionSheet.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
// Adding 0.5 makes the cast round instead of cut: 0.12 * 255 is 30.6, so the alpha is 31.
const QColor kDetailBarOverlay = QColor(255, 255, 255, int(0.12 * 255 + 0.5));
// The buy button's frame when it stands alone on the bar, with cart and call hidden.
const QRect kWideBuyFrame(10, 8, 264, 34);
constexpr int kDetailCallWidth = 70;

QPushButton* iconBarButton(const char* name, const QString& image, const QSize& size) {
    auto* made = new QPushButton;
    made->setObjectName(QLatin1String(name));
    made->setFocusPolicy(Qt::NoFocus);
    made->setFlat(true);
    made->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    made->setIcon(QIcon(Image::named(image)));
    made->setIconSize(QSize(30, 30));
    made->resize(size);
    return made;
}

// The name serves as both object name and style selector, which keeps the fill and the disabled
// colour on this button and off the label laid inside the buy button.
QPushButton* filledButton(QWidget* parent, const char* name, const QString& background) {
    auto* made = new QPushButton(parent);
    made->setObjectName(QLatin1String(name));
    made->setFocusPolicy(Qt::NoFocus);
    made->setStyleSheet(
        QStringLiteral("#%1 { border: none; border-radius: 4px; background: %2; color: white; "
                       "font-size: 15px; } #%1:disabled { background: rgb(255, 214, 173); }")
            .arg(QLatin1String(name), background));
    return made;
}

QWidget* area(QWidget* parent, const char* name) {
    auto* made = new QWidget(parent);
    made->setObjectName(QLatin1String(name));
    return made;
}
} // namespace

LSProductDetailController::LSProductDetailController(QObject* parent)
    : LSBaseViewController(parent) {
    // The page lays out below the navigation bar, as the product page does, so that its bottom bar
    // sits on the screen's foot.
    setProperty("extendsUnderTopBar", false);
}

LSProductDetailController::~LSProductDetailController() {
    // askOnline() makes the sheet without a parent and names this page as its delegate, so the
    // sheet has to go with the page.
    if (m_sheet) m_sheet->deleteLater();
}

QList<QLabel*> LSProductDetailController::pictures() const {
    QList<QLabel*> views;
    // A destroyed label is passed on as null, so that a position in the list still matches the
    // position of its address.
    for (const QPointer<QLabel>& each : m_pictures)
        views << each.data();
    return views;
}

void LSProductDetailController::loadView() {
    auto* page = new QWidget;
    // The height leaves out the navigation bar, in keeping with the property set in the
    // constructor; otherwise the bottom bar would lie below the screen's edge.
    page->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(Qt::white));
    setView(page);
    m_imgScrollView = new ScrollView(page);
    m_imgScrollView->setObjectName(QStringLiteral("imgScrollView"));
    m_imgScrollView->setGeometry(0, 0, page->width(), page->height() - kBottomHeight);
    m_imgScrollView->setAlwaysBounceVertical(true);
    buildBottom();
}

void LSProductDetailController::buildBottom() {
    const int width = view()->width();
    m_bottomView = area(view(), "bottomView");
    m_bottomView->setAttribute(Qt::WA_StyledBackground, true);
    m_bottomView->setStyleSheet(
        QStringLiteral("#bottomView { background: white; border-top: 1px solid rgb(230, 230, 230); }"));
    m_bottomView->setGeometry(0, view()->height() - kBottomHeight, width, kBottomHeight);

    m_lineCallView = area(m_bottomView, "lineCallView");
    m_lineCallView->setGeometry(0, 0, kDetailCallWidth, kBottomHeight);
    m_callButton = new QPushButton(m_lineCallView);
    m_callButton->setObjectName(QStringLiteral("callButton"));
    m_callButton->setFocusPolicy(Qt::NoFocus);
    m_callButton->setFlat(true);
    m_callButton->setStyleSheet(
        QStringLiteral("border: none; background: transparent; color: rgb(102, 102, 102);"));
    m_callButton->setIcon(QIcon(Image::named(LSShopViewController::kPhoneIcon)));
    m_callButton->setIconSize(QSize(22, 22));
    m_callButton->setText(QStringLiteral("电话"));
    m_callButton->setGeometry(0, 0, kDetailCallWidth, kBottomHeight);
    connect(m_callButton.data(), &QPushButton::clicked, this, [this] { askOnline(m_callButton); });

    // The division drops a fraction, and the buy area takes the remainder so the bar is filled. At
    // a width of 375 half is 152, and the buy area starts at 222 and is 153 wide.
    const int half = (width - kDetailCallWidth) / 2;
    m_addToCarView = area(m_bottomView, "addToCarView");
    m_addToCarView->setGeometry(kDetailCallWidth, 0, half, kBottomHeight);
    m_buyBtnView = area(m_bottomView, "buyBtnView");
    m_buyBtnView->setGeometry(kDetailCallWidth + half, 0, width - kDetailCallWidth - half, kBottomHeight);
    // The buttons lie on the bar itself, so that the buy button can stand alone across it.
    m_addToCartBtn = filledButton(m_bottomView, "addToCartBtn", QStringLiteral("rgb(255, 192, 0)"));
    m_addToCartBtn->setText(QStringLiteral("加入购物车"));
    m_addToCartBtn->setGeometry(kDetailCallWidth + 4, 8, half - 8, 34);
    connect(m_addToCartBtn.data(), &QPushButton::clicked, this, [this] { addToCart(m_addToCartBtn); });
    m_buyBtn = filledButton(m_bottomView, "buyBtn", QStringLiteral("rgb(255, 80, 0)"));
    m_buyBtn->setGeometry(m_buyBtnView->x() + 4, 8, m_buyBtnView->width() - 12, 34);
    m_nowBuyLable = new QLabel(m_buyBtn);
    m_nowBuyLable->setObjectName(QStringLiteral("nowBuyLable"));
    m_nowBuyLable->setText(LSShopViewController::kBuyNow);
    m_nowBuyLable->setAlignment(Qt::AlignCenter);
    m_nowBuyLable->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 15px;"));
    // The label covers the whole button, so it must let touches through or the button would not be
    // clicked.
    m_nowBuyLable->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nowBuyLable->setGeometry(0, 0, m_buyBtn->width(), 34);
    connect(m_buyBtn.data(), &QPushButton::clicked, this, [this] {
        // The flag is read at the tap, not when the button is built, because mirrorBar() may
        // change the button's meaning later.
        if (m_turnedToSameType)
            showOtherProducts(m_buyBtn);
        else
            buyAction(m_buyBtn);
    });

    m_willBeginImg = new QLabel(m_bottomView);
    m_willBeginImg->setObjectName(QStringLiteral("willBeginImg"));
    m_willBeginImg->setScaledContents(true);
    m_willBeginImg->setPixmap(Image::named(QStringLiteral("shopDetail_shaLou")));
    m_willBeginImg->setGeometry(kDetailCallWidth + 8, 16, 18, 18);
    m_willBeginImg->hide();
    m_productStatusLab = new QLabel(m_bottomView);
    m_productStatusLab->setObjectName(QStringLiteral("productStatusLab"));
    m_productStatusLab->setAlignment(Qt::AlignCenter);
    // The status text lies over the same stretch as the cart and buy buttons, which is why
    // mirrorBar() hides those while it shows.
    m_productStatusLab->setGeometry(kDetailCallWidth + 30, 0, width - kDetailCallWidth - 60, kBottomHeight);
    m_productStatusLab->hide();
}

void LSProductDetailController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    QPushButton* back = iconBarButton("detailBack", QStringLiteral("shopDetail_fanHui"), QSize(40, 40));
    connect(back, &QPushButton::clicked, this, [this, back] { popAction(back); });
    // The back button and the drag both end in popAction(), so an open call sheet is disposed of
    // either way.
    setBackAction([this] { popAction(); }); // the drag back goes this way too
    navigationItem()->setHidesBackButton(true);
    BarButtonItem* left = BarButtonItem::withCustomView(back, this);
    left->setProperty("barFrame", QRect(0, 2, 40, 40));
    navigationItem()->setLeftBarButtonItem(left);

    m_cartButton = new LSCartButton;
    m_cartButton->setObjectName(QStringLiteral("detailCart"));
    m_cartButton->setFlat(true);
    m_cartButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_cartButton->setIcon(QIcon(Image::named(QStringLiteral("shopDetail_gwc"))));
    m_cartButton->setIconSize(QSize(30, 30));
    m_cartButton->resize(40, 44);
    BarButtonItem* cart = BarButtonItem::withCustomView(m_cartButton, this);
    cart->setProperty("barFrame", QRect(-42, 0, 40, 44));
    navigationItem()->setRightBarButtonItem(cart);
}

void LSProductDetailController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) {
        // The bar belongs to the navigation controller, not to this page, so viewWillDisappear()
        // has to take the translucency and the overlay off again.
        NavigationBar* bar = nav->navigationBar();
        bar->setTranslucent(true);
        bar->setProperty("shadowHidden", true);
        bar->setBackgroundImage(QPixmap());
        bar->setOverlayColor(kDetailBarOverlay);
    }
    initViews();
}

void LSProductDetailController::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    NavigationController* nav = navigationController();
    // A bar that is no longer translucent has already been changed by something else and is left
    // as it is.
    if (!nav || !nav->navigationBar()->isTranslucent()) return;
    nav->navigationBar()->resetOverlay();
    nav->navigationBar()->setTranslucent(false);
}

// --- the bar ---

void LSProductDetailController::initViews() {
    // Runs at every appearance, since the product page's state may have changed meanwhile, whereas
    // the pictures are placed only once.
    mirrorBar();
    if (!m_picturesPlaced) placePictures();
}

void LSProductDetailController::showFiveControls(bool shown) {
    for (QWidget* each : std::initializer_list<QWidget*>{m_buyBtn, m_buyBtnView, m_addToCarView,
                                                         m_addToCartBtn, m_lineCallView})
        each->setVisible(shown);
}

// Changes only the label and the flag. The flag makes the buy button's click handler open the
// other products instead of buying.
void LSProductDetailController::turnToSameType() {
    // For good: a later mirroring does not turn it back.
    m_turnedToSameType = true;
    m_nowBuyLable->setText(LSShopViewController::kSameType);
}

// Copies the product page's bar, the first matching case winning: a status text, a cart that takes
// no touches, the same-type offer, buying alone, and last the full bar. The order matters, because
// a status replaces the buttons whatever the other fields say. Without a product page the bar
// stays as it was built.
void LSProductDetailController::mirrorBar() {
    if (!m_shopDetail) return;
    const LSShopViewController::PurchaseBar bar = m_shopDetail->purchaseBar();
    // Disabling the bar also disables its children, the call button among them.
    m_bottomView->setEnabled(bar.barTakesTouches);
    if (bar.statusShown) {
        m_productStatusLab->setText(bar.statusText);
        // Only the text for an ended sale is grey; other status texts are amber.
        const QColor colour = bar.statusText == LSShopViewController::kEnded ? LSShopViewController::kGrey
                                                                             : LSShopViewController::kAmber;
        m_productStatusLab->setStyleSheet(
            QStringLiteral("color: %1; background: transparent; font-size: 15px;").arg(colour.name()));
        m_productStatusLab->show();
        m_willBeginImg->setVisible(bar.willBeginShown);
        showFiveControls(false);
        return;
    }
    if (!bar.cartTakesTouches) {
        m_productStatusLab->hide();
        m_addToCartBtn->setEnabled(false);
        turnToSameType();
        return;
    }
    if (bar.cartShown && bar.buyShown && bar.buyLabel == LSShopViewController::kSameType) {
        turnToSameType();
        return;
    }
    m_productStatusLab->hide();
    if (!bar.cartShown && bar.buyShown) {
        for (QWidget* each : std::initializer_list<QWidget*>{m_addToCartBtn, m_addToCarView, m_lineCallView})
            each->hide();
        m_buyBtn->setGeometry(kWideBuyFrame);
        // The label has no layout to follow the button, so it is resized by hand to stay centred.
        m_nowBuyLable->setGeometry(0, 0, kWideBuyFrame.width(), kWideBuyFrame.height());
        return;
    }
    showFiveControls(true);
}

void LSProductDetailController::addToCart(QAbstractButton* sender) {
    if (m_shopDetail) m_shopDetail->addToCart(sender);
}

void LSProductDetailController::buyAction(QAbstractButton* sender) {
    // Buying is passed on as a click on the product page, which decides what follows.
    if (m_shopDetail) m_shopDetail->click(sender);
}

void LSProductDetailController::showOtherProducts(QAbstractButton* sender) {
    if (m_shopDetail) m_shopDetail->showOtherProducts(sender);
}

// --- calling the merchant ---

void LSProductDetailController::askOnline(QAbstractButton*) {
    Item item;
    item.setIcon(LSShopViewController::kPhoneIcon);
    item.setTitle(m_telNum);
    // Kept as a member because didSelectIndex() looks the chosen row up in it after the sheet has
    // answered.
    m_listData = {item};
    // A sheet from an earlier tap is let go first, so the page holds one at a time.
    if (m_sheet) m_sheet->deleteLater();
    m_sheet = new PicAndTextActionSheet(m_listData, QString());
    m_sheet->setDelegate(this);
    m_sheet->showInView(view());
}

void LSProductDetailController::didSelectIndex(qint64 index) {
    // With the single row that askOnline() puts in, only index 0 gets past this check; an empty
    // number then dials nothing.
    if (index < 0 || index >= m_listData.size()) return;
    const QString number = m_listData.at(index).title();
    if (!number.isEmpty()) Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(number));
}

void LSProductDetailController::popAction(QAbstractButton*) {
    // The sheet goes before the pop, so it does not outlast the page that is its delegate.
    if (m_sheet) m_sheet->deleteLater();
    m_sheet = nullptr;
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- the pictures ---

void LSProductDetailController::placePictures() {
    // Stops later appearances from adding the pictures again.
    m_picturesPlaced = true;
    // A picture may arrive after the page has been destroyed; the guarded pointer is then null and
    // the answer is dropped.
    const QPointer<LSProductDetailController> self(this);
    for (int i = 0; i < m_imageUrls.size(); ++i) {
        auto* picture = new QLabel(m_imgScrollView->contentView());
        picture->setObjectName(QStringLiteral("detailPicture"));
        picture->setScaledContents(true);
        picture->hide();
        m_pictures << picture;
        // An invalid size marks a picture that has not arrived. The slot is added before the load
        // starts, so even an answer given at once finds its index. m_pictures and m_sizes grow
        // together, and index i is the same picture in both.
        m_sizes << QSize();
        RemoteImageLoader::shared()->setImageWithURL(
            picture, QUrl(ServerAddress::imageServer() + m_imageUrls.at(i)), Image::named(kPlaceholder),
            [self, i](const QImage& image, const HttpError& error, const QUrl&) {
                // A failed or empty picture keeps its invalid size, so it stays hidden and leaves
                // no gap in the strip.
                if (self && !error.isError() && !image.isNull()) self->pictureArrived(i, image);
            });
    }
    // Gives the strip its starting size: with nothing arrived yet, that is the scroll view's width
    // and a height of kStripFoot.
    layoutPictures();
}

void LSProductDetailController::pictureArrived(int index, const QImage& image) {
    if (index < 0 || index >= m_sizes.size()) return;
    m_sizes[index] = image.size();
    layoutPictures();
}

// The pictures that have arrived, one under another in the product's order.
void LSProductDetailController::layoutPictures() {
    // Worked out from the top every time, because pictures arrive in no fixed order. If the second
    // comes first it sits at 0, and moves down by the first one's height when that arrives.
    qreal top = 0;
    qreal width = m_imgScrollView->width();
    for (int i = 0; i < m_pictures.size(); ++i) {
        QLabel* picture = m_pictures.at(i);
        if (!picture || !m_sizes.at(i).isValid()) continue;
        const QSizeF size = LSRequestObj::exchangeSize(QSizeF(m_sizes.at(i)));
        width = size.width();
        picture->setGeometry(QRectF(0, top, size.width(), size.height()).toRect());
        picture->show();
        // The sum stays unrounded and only the frames are rounded, so errors do not add up: with
        // heights of 100.4 the third picture starts at 200.8, drawn at 201, where summing rounded
        // heights would give 200.
        top += size.height();
    }
    // The content view and the scroll range get the same extent, with kStripFoot left free below
    // the last picture. The width is that of the last picture laid out.
    m_imgScrollView->contentView()->resize(qRound(width), qRound(top + kStripFoot));
    m_imgScrollView->setContentSize(QSizeF(width, top + kStripFoot));
}
