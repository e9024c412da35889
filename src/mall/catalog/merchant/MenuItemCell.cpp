/*
 * Shows one product row and turns its plus and minus taps into cart requests. setGoods fills the
 * widgets and reads the login state; plusAction and minusAction decide whether a tap may go on,
 * and change sends it. Count, stock and labels stay as they are until a success reply reaches
 * changed, which updates the goods first, then the row, then the delegate. m_requestRunning and
 * the gate bracket each request: once begin() has let a change through, its outcome is reported
 * back as accepted or unsettled, even if the row has been destroyed in between.
 */
#include "MenuItemCell.h"

#include "mall/member/MallPageSupport.h"
#include "mall/order/CartChangeGate.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/AttributedText.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "store/UserDefaultsKeys.h"
#include "ui/StrikeThroughLabel.h"
#include "ui/UIAlertTool.h"

#include <QUrl>

namespace {
const QColor kSaleOrange = QColor::fromRgbF(0.976f, 0.384f, 0.125f);
const QString kFailed = QStringLiteral("操作失败");
} // namespace

MenuItemCell::MenuItemCell(QWidget* parent)
    : TableViewCell(parent) {
    const int width = Screen::width();
    QWidget* content = contentView();
    m_goodsIconView = MallPageSupport::part<QLabel>(content, "goodsIconView");
    m_goodsIconView->setGeometry(10, 12, 80, 80);
    m_goodsIconView->setScaledContents(true);
    m_soldoutIconView = MallPageSupport::part<QLabel>(content, "soldoutIconView");
    m_soldoutIconView->setGeometry(10, 12, 40, 40);
    m_soldoutIconView->setScaledContents(true);
    m_soldoutIconView->setPixmap(Image::named(QStringLiteral("mall_sellOver")));
    m_goodsNameLabel = MallPageSupport::part<QLabel>(content, "goodsNameLabel");
    m_goodsNameLabel->setGeometry(100, 12, width - 110, 20);
    m_goodsNameLabel->setFont(Font::systemFontOfSize(15));
    m_goodsOriginalPriceLabel = MallPageSupport::part<StrikeThroughLabel>(content, "goodsOriginalPriceLabel");
    m_goodsOriginalPriceLabel->setGeometry(100, 40, width - 110, 16);
    m_goodsOriginalPriceLabel->setFont(Font::systemFontOfSize(12));
    m_goodsOriginalPriceLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(150, 150, 150); }"));
    m_goodsSalePriceLabel = MallPageSupport::part<QLabel>(content, "goodsSalePriceLabel");
    m_goodsSalePriceLabel->setGeometry(100, 66, 120, 24);
    m_goodsSalePriceLabel->setTextFormat(Qt::RichText);
    m_unitStr = MallPageSupport::part<QLabel>(content, "unitStr");
    // Filled by setGoods but kept hidden; the unit the user sees is the one appended to the
    // original price.
    m_unitStr->hide();
    m_minusButton = MallPageSupport::part<QPushButton>(content, "minusButton");
    // Minus, count and plus are three touching 30-wide boxes that end 10 short of the right edge:
    // at a width of 375 they start at 275, 305 and 335.
    m_minusButton->setGeometry(width - 100, 62, 30, 30);
    m_goodsCountLabel = MallPageSupport::part<QLabel>(content, "goodsCountLabel");
    m_goodsCountLabel->setGeometry(width - 70, 62, 30, 30);
    m_goodsCountLabel->setAlignment(Qt::AlignCenter);
    m_goodsCountLabel->setFont(Font::systemFontOfSize(14));
    m_plusButton = MallPageSupport::part<QPushButton>(content, "plusButton");
    m_plusButton->setGeometry(width - 40, 62, 30, 30);
    for (QPushButton* button : {m_minusButton.data(), m_plusButton.data()}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    }
    setButtonImage(m_minusButton, QStringLiteral("sub"));
    setButtonImage(m_plusButton, QStringLiteral("jia_sj"));
    connect(m_plusButton, &QPushButton::clicked, this, &MenuItemCell::plusAction);
    connect(m_minusButton, &QPushButton::clicked, this, &MenuItemCell::minusAction);
    auto* line = new QWidget(content);
    line->setGeometry(10, kRowHeight - 1, width - 10, 1);
    line->setStyleSheet(QStringLiteral("background: rgb(236, 236, 236);"));
    line->setAttribute(Qt::WA_StyledBackground, true);
}

// Icon and property are set together so that "imageName" keeps naming the picture on show;
// changing the icon directly would leave the property stale.
void MenuItemCell::setButtonImage(QPushButton* button, const QString& name) {
    button->setIcon(QIcon(Image::named(name)));
    button->setProperty("imageName", name);
}

void MenuItemCell::setGoods(const GoodsModelPtr& goods) {
    m_goods = goods;
    // The login state is a snapshot taken each time goods are set. plusAction and minusAction use
    // this copy, so a login or logout reaches the row with the next setGoods. It is read before
    // the null test, so null goods refresh it too.
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    if (!goods) return;
    RemoteImageLoader::shared()->setImageWithURL(
        m_goodsIconView, QUrl(ServerAddress::imageServer() + goods->goodsIcon), Image::named(kPlaceholder));
    m_goodsNameLabel->setText(goods->goodsName);
    m_goodsOriginalPriceLabel->setText(goods->goodsOriginalPrice.text() + goods->goodsUnit);
    m_goodsOriginalPriceLabel->setStrikeThroughEnabled(true);
    const QString sale = QStringLiteral("¥") + goods->goodsSalePrice.yuanText();
    // The first character, the currency sign, is set smaller than the amount: "¥12.50" becomes "¥"
    // at size 11 and "12.50" at size 15.
    m_goodsSalePriceLabel->setText(AttributedText::html(
        {{sale.left(1), kSaleOrange, false, 11}, {sale.mid(1), kSaleOrange, false, 15}}));
    m_goodsCountLabel->setText(QString::number(goods->orderCount));
    // With nothing in the cart the count and the minus button are both hidden, so a tap cannot
    // take the count below zero.
    m_goodsCountLabel->setHidden(goods->orderCount < 1);
    m_minusButton->setHidden(goods->orderCount < 1);
    m_unitStr->setText(goods->goodsUnit);
    m_soldoutIconView->hide();
    setButtonImage(m_plusButton, QStringLiteral("jia_sj"));
}

void MenuItemCell::plusAction() {
    // Logged out, the tap goes straight to the delegate: no request is sent and count and stock
    // stay unchanged.
    if (!m_isLogin) {
        if (MenuItemCellDelegate* delegate = m_delegate.get()) delegate->menuItemCellDidClickPlusButton(this);
        return;
    }
    // This test stands in plus alone; minusAction has no such check, so units can still be taken
    // out of the cart of a closed merchant.
    if (m_storeStatus == kClosure) {
        UIAlertTool::shared()->showAlertView(m_currentVC, kClosureTitle, kClosureBuyMessage,
                                             QStringLiteral("确定"), QString(), {}, {});
        return;
    }
    change(1);
}

void MenuItemCell::minusAction() {
    if (!m_isLogin) {
        if (MenuItemCellDelegate* delegate = m_delegate.get())
            delegate->menuItemCellDidClickMinusButton(this);
        return;
    }
    change(-1);
}

// The reply belongs to the goods it was sent for: a reload may have given the row other goods in
// the meantime, so the count changes on those goods and the row shows it only while it still
// shows them.
void MenuItemCell::change(int step) {
    // The order of these two tests matters. begin() must come last, because a begun change has to
    // be reported back to the gate, and a tap dropped here for missing goods or a running request
    // reports nothing. The flag belongs to the row, not the goods: setGoods leaves it set, so a
    // row given other goods still waits for the earlier reply.
    if (!m_goods || m_requestRunning) return;
    if (m_changeGate && !m_changeGate->begin()) return;
    m_requestRunning = true;
    // A local copy, because m_goods may point to other goods by the time the reply arrives.
    const GoodsModelPtr goods = m_goods;
    // "buyNumber" is the signed difference, not the new total: going from 2 to 3 sends "1", going
    // from 3 to 2 sends "-1". Only the sign of step is used here, while changed applies its full
    // value, so step has to stay at 1 or -1.
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), goods->goodsID},
         {QStringLiteral("merchantId"), goods->cartID},
         {QStringLiteral("buyNumber"), step > 0 ? QStringLiteral("1") : QStringLiteral("-1")}});
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    ProgressHUD::show();
    const QPointer<MenuItemCell> self(this);
    // Both callbacks hold guarded pointers to the row and the gate, since either may be destroyed
    // while the request runs. The gate is captured separately so that it can still be told when
    // the row is gone.
    client->postMethod(
        kAddPath, fields,
        [self, gate = m_changeGate, goods, step](const QVariant& reply) {
            if (!self) {
                if (gate) gate->unsettled(); // nothing took the answer in
                return;
            }
            // Cleared ahead of the branches, so the row takes taps again whatever the reply code
            // was.
            self->m_requestRunning = false;
            const int code = ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::Success) {
                ProgressHUD::dismiss(self);
                // The goods are updated and the delegate is called before the gate hears that the
                // change was accepted.
                self->changed(goods, step);
                if (gate) gate->accepted();
            } else if (code == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(self);
                UIAlertTool::showLoginOutAlertView(self->m_ownerViewController, {}, {}, false);
                if (gate) gate->unsettled(CartChangeGate::ReadAgain::AtNextChange);
            } else {
                ProgressHUD::showError(kFailed, 1.0);
                if (gate) gate->unsettled();
            }
        },
        [self, gate = m_changeGate](const QString&) {
            // The gate is told before the row is tested: a failed request has to be reported even
            // if the row no longer exists.
            if (gate) gate->unsettled();
            if (!self) return;
            self->m_requestRunning = false;
            ProgressHUD::showError(kFailed, 1.0);
        },
        false);
}

// Applies an accepted change. The goods are updated in every case, but the widgets and the
// delegate call are skipped if the row now shows other goods, since they would then describe the
// wrong product.
void MenuItemCell::changed(const GoodsModelPtr& goods, int step) {
    goods->orderCount += step;
    goods->goodsStock -= step;
    if (m_goods != goods) return;
    m_goodsCountLabel->setText(QString::number(goods->orderCount));
    // After a plus the count and minus button are shown explicitly, because a row that stood at 0
    // had them hidden.
    if (step > 0) {
        setButtonImage(m_minusButton, QStringLiteral("jian_sj"));
        setButtonImage(m_plusButton, QStringLiteral("add"));
        m_minusButton->show();
        m_goodsCountLabel->show();
        if (MenuItemCellDelegate* delegate = m_delegate.get()) delegate->menuItemCellDidClickPlusButton(this);
        return;
    }
    setButtonImage(m_plusButton, QStringLiteral("jia_sj"));
    setButtonImage(m_minusButton, QStringLiteral("sub"));
    // A minus from 1 brings the row back to the look setGoods gives goods with a count of 0; from
    // 3 to 2 both stay visible.
    if (goods->orderCount == 0) {
        m_minusButton->hide();
        m_goodsCountLabel->hide();
    }
    // The returned unit is already in goodsStock here, so a stock of 0 has become 1 and the goods
    // can be bought again.
    if (goods->goodsStock > 0) {
        m_plusButton->setEnabled(true);
        m_soldoutIconView->hide();
    }
    if (MenuItemCellDelegate* delegate = m_delegate.get()) delegate->menuItemCellDidClickMinusButton(this);
}
