/*
 * Loads one order, keeps its record in m_orderMessDic and fills the labels, the goods rows and the
 * bottom bar from it. statusLook turns the status into a text and up to two actions; these are
 * kept in m_look, and a button tap runs whatever m_look holds at that moment. When an action
 * changes the status, setStatus writes it into the record and copies the record to m_resultDic,
 * which back hands to the opener. Replies and callbacks can arrive after the page is gone, so they
 * hold a QPointer to it and check it first.
 */
#include "Mall_orderMessViewController.h"

#include "GoodsModel.h"
#include "Mall_orderMessGoodsView.h"
#include "Mall_refoundReasonViewController.h"
#include "Mall_refundStatusViewController.h"
#include "NSStringStatus.h"
#include "OrderFields.h"
#include "OrderRowSupport.h"
#include "ServiceOrderLinks.h"
#include "mall/member/MallPageSupport.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "payOrderViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/SceneLink.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QIcon>
#include <optional>
#include <utility>

namespace {
// The merchant card ends at 144 + 43 = 187, so the goods start one point below it and the page
// background shows through as a thin line.
constexpr int kGoodsTop = 188;
// Must match the bottom of the last card in the lower part (130 + 70); layoutContent uses it for
// the scroll height.
constexpr int kLowerHeight = 200;

// Makes a label whose text stays fixed, which is why callers drop the returned pointer and no
// member keeps it.
QLabel* captionAt(QWidget* parent, const QString& text, const QRect& frame) {
    QLabel* caption = OrderRowSupport::label(parent, "", 14, OrderRowSupport::kDarkText);
    caption->setText(text);
    caption->setGeometry(frame);
    return caption;
}

void barLook(QPushButton* button) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: white; border: none; "
                       "border-top: 1px solid #e5e5e5; color: #30201c; font-size: 15px; }"));
}
} // namespace

// The single table from status number to text, images, titles and actions. It reads no page state,
// so the status label and the bar can each ask it and get the same answer.
Mall_orderMessViewController::StatusLook Mall_orderMessViewController::statusLook(qint64 status) {
    struct Button {
        const char* image;
        const char* title;
        Action action;
    };
    // Without a second button the right title stays empty and the right action stays None;
    // setDownBtnDisplayWithOrderStatus takes the empty title as the sign to hide that button.
    const auto look = [](const char* text, Button left, std::optional<Button> right = std::nullopt) {
        StatusLook shown;
        shown.known = true;
        shown.text = QString::fromUtf8(text);
        shown.leftImage = QLatin1String(left.image);
        shown.leftTitle = QString::fromUtf8(left.title);
        shown.left = left.action;
        if (right) {
            shown.rightImage = QLatin1String(right->image);
            shown.rightTitle = QString::fromUtf8(right->title);
            shown.right = right->action;
        }
        return shown;
    };
    const Button toDelete{"Mall_orderMess_deleted", " 删除订单", Action::Delete};
    const Button buyAgain{"Mall_orderMess_shopCar", " 再次购买", Action::BuyAgain};
    const Button askRefund{"Mall_orderMess_fuKuan", " 申请退款", Action::RefundRequest};
    const Button followRefund{"Mall_refundStatue", " 退款状态", Action::RefundStatus};
    switch (status) {
    case -1:
        return look("已取消", toDelete, buyAgain);
    case 0:
        return look("待付款", {"Mall_orderMess_cancle", " 取消订单", Action::Cancel},
                    Button{"Mall_orderMess_nowPay", " 立即支付", Action::Pay});
    case 1:
    case 6:
        return look("待服务", askRefund);
    case 14:
        // Unpaid, yet this page offers only the refund request.
        return look("待付款", askRefund);
    // These share their text with 1 and 6 but offer the refund's status instead of a new request.
    // A refund request made from this page sets status 7, so an order at 1 keeps its text while
    // its button changes.
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
        return look("待服务", followRefund);
    case 5:
    case 10:
        return look("已退款", toDelete, followRefund);
    // Confirming sets status 12, so the next look offers the comment and buying again.
    case 11:
        return look("已服务", {"Mall_orderMess_sureWanCheng", " 确认完成", Action::ConfirmDone});
    case 12:
        // A submitted comment sets status 13, whose row has delete in place of the comment button,
        // so a second comment is not offered here.
        return look("已完成", {"Mall_orderMess_daiPingJia", " 评价", Action::Comment}, buyAgain);
    case 13:
        return look("已完成", toDelete, buyAgain);
    // Also covers -2, the value m_orderStatus has before a record is read. The default StatusLook
    // has known = false and both actions None.
    default:
        return {};
    }
}

Mall_orderMessViewController::Mall_orderMessViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_orderMessViewController::loadView() {
    using namespace OrderRowSupport;
    auto* view = new QWidget;
    const int w = Screen::width();
    // The navigation bar's share is taken off first, so that h - kBarHeight below really is the
    // bottom edge of the visible area.
    const int h = Screen::height() - NavigationController::kContentTopUnderOpaqueBar;
    view->resize(w, h);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(kRowGap));
    m_scrollView = new ScrollView(view);
    // The scroll area stops at the top of the bar; otherwise the end of the order would lie hidden
    // behind the buttons.
    m_scrollView->setGeometry(0, 0, w, h - kBarHeight);
    QWidget* content = m_scrollView->contentView();

    whiteCard(content, QRect(0, 0, w, 44));
    captionAt(content, QStringLiteral("订单状态"), QRect(15, 0, 100, 44));
    m_orderStatusLable = label(content, "orderStatusLable", 14, QColor::fromRgbF(1, 0.541f, 0),
                               Qt::AlignRight | Qt::AlignVCenter);
    m_orderStatusLable->setGeometry(w / 2, 0, w / 2 - 15, 44);

    whiteCard(content, QRect(0, 54, w, 80));
    m_userNameLable = label(content, "userNameLable", 14, kDarkText);
    m_userNameLable->setGeometry(15, 62, w / 2 - 15, 24);
    m_phoneLable = label(content, "phoneLable", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_phoneLable->setGeometry(w / 2, 62, w / 2 - 15, 24);
    m_addressLable = label(content, "addressLable", 13, kGreyText);
    m_addressLable->setWordWrap(true);
    m_addressLable->setGeometry(15, 90, w - 30, 38);

    whiteCard(content, QRect(0, 144, w, 43));
    m_merchantLable = label(content, "merchantLable", 14, kDarkText);
    m_merchantLable->setGeometry(15, 144, w - 30, 43);
    m_merchantTypeLable = label(content, "merchantTypeLable", 12, kGreyText);
    m_merchantTypeLable->hide();

    // Starts with no height, since the number of goods is unknown until a record arrives.
    // layoutContent gives it its real size.
    m_goodsView = new QWidget(content);
    m_goodsView->setObjectName(QStringLiteral("goodsView"));
    m_goodsView->setGeometry(0, kGoodsTop, w, 0);

    // Everything below the goods lives in one container, so a longer or shorter goods list needs
    // one move instead of new frames for each label. Frames inside it count from its own top.
    m_lowerPart = new QWidget(content);
    m_lowerPart->setGeometry(0, kGoodsTop, w, kLowerHeight);
    QWidget* lower = m_lowerPart;
    whiteCard(lower, QRect(0, 0, w, 120));
    m_allBuyCountLable = label(lower, "allBuyCountLable", 13, kGreyText, Qt::AlignRight | Qt::AlignVCenter);
    m_allBuyCountLable->setGeometry(15, 0, w - 30, 40);
    captionAt(lower, QStringLiteral("订单金额"), QRect(15, 40, 120, 40));
    m_orderAmountLable = label(lower, "orderAmountLable", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_orderAmountLable->setGeometry(w / 2, 40, w / 2 - 15, 40);
    captionAt(lower, QStringLiteral("实付款"), QRect(15, 80, 120, 40));
    m_realOrderAmountLable = label(lower, "realOrderAmountLable", 14, QColor::fromRgbF(1, 0.541f, 0),
                                   Qt::AlignRight | Qt::AlignVCenter);
    m_realOrderAmountLable->setGeometry(w / 2, 80, w / 2 - 15, 40);
    whiteCard(lower, QRect(0, 130, w, 70));
    captionAt(lower, QStringLiteral("订单编号:"), QRect(15, 135, 75, 30));
    m_orderNumLable = label(lower, "orderNumLable", 13, kGreyText);
    m_orderNumLable->setGeometry(90, 135, w - 105, 30);
    captionAt(lower, QStringLiteral("下单时间:"), QRect(15, 165, 75, 30));
    m_orderStarTimeLable = label(lower, "orderStarTimeLable", 13, kGreyText);
    m_orderStarTimeLable->setGeometry(90, 165, w - 105, 30);

    m_tuikunButton = button(content, "tuikunButton");

    // A child of the root view and not of the scroll content, so the bar stays in place while the
    // order scrolls.
    m_bar = new QWidget(view);
    m_bar->setObjectName(QStringLiteral("downBar"));
    m_bar->setGeometry(0, h - kBarHeight, w, kBarHeight);
    m_downLeftBtn = new QPushButton(m_bar);
    m_downLeftBtn->setObjectName(QStringLiteral("downLeftBtn"));
    m_downRightBtn = new QPushButton(m_bar);
    m_downRightBtn->setObjectName(QStringLiteral("downRightBtn"));
    // changeOrderAction tells the two sides apart by these tags alone, not by the pointers or
    // titles.
    Tag::set(m_downLeftBtn, kLeftTag);
    Tag::set(m_downRightBtn, kRightTag);
    // The lambda captures a plain pointer to the button. That holds because the button is also the
    // sender: the connection ends when either it or the page is destroyed.
    for (QPushButton* bar : {m_downLeftBtn.data(), m_downRightBtn.data()}) {
        barLook(bar);
        connect(bar, &QPushButton::clicked, this, [this, bar] { changeOrderAction(bar); });
        // Hidden until an order record is shown.
        bar->hide();
    }
    m_downLeftBtn->setGeometry(0, 0, w / 2, kBarHeight);
    // The right button takes the odd point: at w = 375 the left one is 187 wide and this one 188.
    // Its frame is set only here; later changes of look just show or hide it.
    m_downRightBtn->setGeometry(w / 2, 0, w - w / 2, kBarHeight);
    setView(view);
    // Gives a valid layout before any record: with no goods the lower part sits at 188 + 0 + 10 =
    // 198 and the content is 408 high.
    layoutContent();
}

void Mall_orderMessViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    // An empty result means nothing to report, so leaving before any change makes no call to the
    // opener.
    m_resultDic.clear();
    setTitle(kTitle);
    // The order id has to be set before the view loads, because the request takes it here.
    loadOrderData();
}

// Places what depends on the goods height, so it must run after each change of m_goodsViewHight.
// With two goods that height is 168: the lower part moves to 188 + 168 + 10 = 366 and the content
// becomes 366 + 200 + 10 = 576 high.
void Mall_orderMessViewController::layoutContent() {
    const int w = Screen::width();
    m_goodsView->setGeometry(0, kGoodsTop, w, m_goodsViewHight);
    m_lowerPart->move(0, kGoodsTop + m_goodsViewHight + 10);
    m_scrollView->setContentSize(QSizeF(w, kGoodsTop + m_goodsViewHight + 10 + kLowerHeight + 10));
}

// --- loading ---

void Mall_orderMessViewController::loadOrderData() {
    // Neither callback keeps the page alive; a reply that comes after it was closed is dropped.
    const QPointer<Mall_orderMessViewController> self(this);
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kViewPath, QVariantMap{{QStringLiteral("orderId"), m_orderId}},
        [self](const QVariant& reply) {
            if (self) self->handleLoad(reply);
        },
        [self](const QString&) {
            if (!self) return;
            // A re-read that failed or was cancelled leaves the order shown as it was.
            const bool rereading = std::exchange(self->m_rereading, false);
            // Reports the failed read for a first load as well as for a re-read. The flag was
            // cleared just before, so it cannot mark a later load as a re-read by mistake.
            self->rereadEnded(false);
            if (rereading && self->m_shown) {
                ProgressHUD::dismiss(self);
                return;
            }
            // Reached by a failed first load, and also by a failed re-read while no order is on
            // the page, as there is then nothing to keep showing.
            self->addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0,
                                             MallPageSupport::kNetworkError);
            ProgressHUD::dismiss(self);
        },
        false);
    // The wait is ended by the callbacks: handleLoad dismisses it for a reply, and both branches
    // of the failure callback do so for an error.
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void Mall_orderMessViewController::rereadOrders() {
    // Set before the request starts, because the reply handlers read this flag to tell a re-read
    // from a first load.
    m_rereading = true;
    loadOrderData();
}

// Sorts a reply into four outcomes: login taken over, refused, success without a usable record,
// and a record to show. Only the last one touches the order on the page.
void Mall_orderMessViewController::handleLoad(const QVariant& reply) {
    const bool rereading = std::exchange(m_rereading, false);
    const int code = ReplyEnvelope::code(reply);
    // A re-read counts as successful only if it brought a record. This is the same pair of
    // conditions that the checks below apply, so the two must be changed together.
    rereadEnded(code == ReplyEnvelope::Success &&
                reply.toMap().value(ReplyEnvelope::Data).typeId() == QMetaType::QVariantMap);
    ProgressHUD::dismiss(this);
    // Tested before the general failure, which would otherwise catch this code too and show the
    // load-failed view instead of the login alert.
    if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, ReplyEnvelope::message(reply));
        return;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    // The call succeeded but carried no record. A message is shown and the page keeps what it had,
    // including a bar that is still hidden on a first load.
    if (data.typeId() != QMetaType::QVariantMap) {
        StatusMessage::show(kUpdating);
        return;
    }
    // A first load leaves the result empty, since the opener has nothing new to learn from it.
    // After a re-read the status may differ from what the opener shows, so the record is stored
    // for back.
    if (rereading) m_resultDic = data.toMap();
    loadDataForView(data.toMap());
}

// Fills the whole page from one record, for a fresh reply as well as for a status changed here.
// Missing fields go through the empty-text helper, so text from an earlier record does not remain.
void Mall_orderMessViewController::loadDataForView(const QVariantMap& record) {
    // setStatus passes m_orderMessDic itself, which makes this a self-assignment; the map type
    // allows that, and record stays valid for the lines below.
    m_orderMessDic = record;
    // From here on changeOrderAction lets taps through.
    m_shown = true;
    m_userNameLable->setText(Values::textOrEmpty(record, "receiptName"));
    m_phoneLable->setText(Values::textOrEmpty(record, "phone"));
    m_addressLable->setText(Values::textOrEmpty(record, "village") +
                            Values::textOrEmpty(record, "receiptPlace"));
    m_merchantLable->setText(Values::textOrEmpty(record, "merchantName"));
    // The raw field is turned into the number statusLook switches on before anything is chosen by
    // it.
    m_orderStatus = NSStringStatus::statusValue(record.value(OrderFields::kStatus));
    fromOrderStatus(m_orderStatus);
    m_allBuyCountLable->setText(
        QStringLiteral("共%1件商品").arg(Values::textOrEmpty(record, "productTotal")));
    m_orderAmountLable->setText(Money::fromFen(record, "rawAmount").text());
    m_realOrderAmountLable->setText(Money::fromFen(record, "payAmount").text());
    m_orderNumLable->setText(Values::textOrEmpty(record, "orderCode"));
    m_orderStarTimeLable->setText(Values::textOrEmpty(record, "rawTime"));
    loadGoodsViewForm(Values::list(record, "items"));
}

void Mall_orderMessViewController::loadGoodsViewForm(const QVariantList& items) {
    // Only the direct children are listed: deleting a row also deletes the labels inside it, and a
    // recursive list would then hold pointers to widgets already gone.
    for (QWidget* old : m_goodsView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    // Worked out from the item count before the rows exist: three items give 252, an empty list
    // gives 0 and closes the gap. It matches the sum of the row heights because each row is built
    // kHeight high.
    m_goodsViewHight = int(Mall_orderMessGoodsView::kHeight * items.size());
    int y = 0;
    for (int i = 0; i < items.size(); ++i) {
        auto* goods = new Mall_orderMessGoodsView(m_goodsView);
        // The tag is the item's index in the same list that selectedGoods reads, so the order of
        // rows and items must stay equal.
        Tag::set(goods, i);
        goods->loadDataWithGoodsMess(items.at(i).toMap(), this);
        goods->setGeometry(0, y, Screen::width(), goods->height());
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly, which is the case whenever the rows are rebuilt.
        goods->show();
        y += goods->height();
    }
    layoutContent();
}

// --- the status and its bar ---

void Mall_orderMessViewController::fromOrderStatus(qint64 status) {
    // For an unknown status this clears the text, while the bar below keeps its last buttons.
    m_orderStatusLable->setText(statusLook(status).text);
    setDownBtnDisplayWithOrderStatus(status);
}

void Mall_orderMessViewController::setDownBtnDisplayWithOrderStatus(qint64 status) {
    const StatusLook look = statusLook(status);
    // Stored before the check on known. If it were stored after, buttons left over from the
    // previous status would still run their old actions.
    m_look = look;
    // An unknown status leaves the bar as it is, and its taps do nothing.
    if (!look.known) return;
    const int w = Screen::width();
    m_downLeftBtn->setIcon(QIcon(Image::named(look.leftImage)));
    m_downLeftBtn->setText(look.leftTitle);
    m_downLeftBtn->show();
    // A lone left button takes the full width of the bar.
    if (look.rightTitle.isEmpty()) {
        m_downRightBtn->hide();
        m_downLeftBtn->setGeometry(0, 0, w, kBarHeight);
        return;
    }
    // Needed because the previous status may have stretched this button over the whole bar,
    // covering the right one.
    m_downLeftBtn->setGeometry(0, 0, w / 2, kBarHeight);
    m_downRightBtn->setIcon(QIcon(Image::named(look.rightImage)));
    m_downRightBtn->setText(look.rightTitle);
    m_downRightBtn->show();
}

void Mall_orderMessViewController::changeOrderAction(QPushButton* sender) {
    // Nothing is done for an order that is not shown, nor for a status the table does not know.
    if (!m_shown || !sender || !m_look.known) return;
    const int tag = Tag::of(sender);
    if (tag == kLeftTag)
        runAction(m_look.left);
    else if (tag == kRightTag)
        runAction(m_look.right);
}

// Carries out one entry of the table. Delete and cancel send nothing until the question is
// confirmed, while confirming as done is sent at once.
void Mall_orderMessViewController::runAction(Action action) {
    NavigationController* navigation = navigationController();
    const QPointer<Mall_orderMessViewController> self(this);
    switch (action) {
    case Action::None:
        return;
    case Action::Delete:
        OrderRowSupport::confirm(this, kDeleteQuestion, OrderRowSupport::kConfirmTitle, [self] {
            if (self) self->deleteOrderAction();
        });
        return;
    case Action::Cancel:
        OrderRowSupport::confirm(this, kCancelQuestion, OrderRowSupport::kConfirmTitle, [self] {
            if (self) self->cancelledOrder();
        });
        return;
    case Action::ConfirmDone:
        sureServerEnd();
        return;
    case Action::Pay: {
        auto* sheet = new payOrderViewController;
        sheet->showView(this, m_orderMessDic, false);
        return;
    }
    case Action::RefundRequest: {
        // Checked before the page is created, so none is built that could not be pushed and would
        // be left without an owner. The other two pushing cases do the same.
        if (!navigation) return;
        auto* reason = new Mall_refoundReasonViewController;
        reason->setOrderId(m_orderId);
        reason->setIsFromMall(false);
        // The values handed over are ignored; the call itself means the request was made. Status 7
        // then replaces the request button with the refund status one.
        reason->setRefundBlock([self](const QVariantMap&) {
            if (self) self->setStatus(7, true);
        });
        navigation->pushViewController(reason, true);
        return;
    }
    case Action::RefundStatus: {
        if (!navigation) return;
        auto* refund = new Mall_refundStatusViewController;
        // Takes the id from the loaded record, unlike the refund request above, which uses the id
        // given by the opener.
        refund->setOrderId(Values::textOrEmpty(m_orderMessDic, "id"));
        refund->setIsFromMall(false);
        navigation->pushViewController(refund, true);
        return;
    }
    case Action::Comment: {
        if (!navigation) return;
        auto* comment = new Mall_SubmitCommentViewController;
        comment->setOrderDic(m_orderMessDic);
        comment->setChangeResult([self](const QVariantMap&) {
            if (self) self->setStatus(13, true);
        });
        navigation->pushViewController(comment, true);
        return;
    }
    case Action::BuyAgain:
        toShopAction();
        return;
    }
}

// Applies a status locally, without asking the server again. With refill the whole page is filled
// anew, goods rows included; without it only the status text and the bar change.
void Mall_orderMessViewController::setStatus(qint64 status, bool refill) {
    // The record is changed first, so that both the copy made for the opener and a refill that
    // reads the status back see the new value.
    m_orderMessDic.insert(OrderFields::kStatus, status);
    m_resultDic = m_orderMessDic;
    m_orderStatus = status;
    if (refill)
        loadDataForView(m_orderMessDic);
    else
        fromOrderStatus(status);
}

// --- the order calls ---

void Mall_orderMessViewController::sureServerEnd() {
    // The status moves to 12 only in the callback given to postOrderCall, so the page does not run
    // ahead of the call.
    const QPointer<Mall_orderMessViewController> self(this);
    OrderRowSupport::postOrderCall(kConfirmPath, m_orderId, QString(), this, this, [self] {
        if (self) self->setStatus(12, true);
    });
}

void Mall_orderMessViewController::cancelledOrder() {
    const QPointer<Mall_orderMessViewController> self(this);
    OrderRowSupport::postOrderCall(kCancelPath, m_orderId, QString(), this, this, [self] {
        // Nothing but the status differs after cancelling, so no refill is needed. The bar then
        // offers delete and buying again.
        if (self) self->setStatus(-1, false);
    });
}

void Mall_orderMessViewController::deleteOrderAction() {
    const QPointer<Mall_orderMessViewController> self(this);
    OrderRowSupport::postOrderCall(kDeletePath, m_orderId, QString(), this, this, [self] {
        if (!self) return;
        // The opener gets a short deletion notice with its section number instead of the order
        // record. The page is popped directly and not through back, so m_resultDic is not reported
        // as well.
        if (self->m_changeResult)
            self->m_changeResult({{QStringLiteral("section"), self->m_section},
                                  {QStringLiteral("useStatus"), QStringLiteral("deleted")}});
        if (NavigationController* navigation = self->navigationController())
            navigation->popViewControllerAnimated(true);
    });
}

// --- buying again ---

void Mall_orderMessViewController::chooseVillage() {
    // Runs only the village check and drops its answer, so unlike toShopAction it does not go on
    // to the merchant.
    ServiceOrderLinks::inSelectedVillage(this, m_orderMessDic);
}

void Mall_orderMessViewController::toShopAction() {
    // A false answer ends the action here; the merchant is not opened for an order of another
    // village.
    if (!ServiceOrderLinks::inSelectedVillage(this, m_orderMessDic)) return;
    ServiceOrderLinks::openMerchant(navigationController(), m_orderMessDic);
}

// Opens the product page for one item, building its goods model from the order record alone,
// without a request.
void Mall_orderMessViewController::selectedGoods(int index) {
    const QVariantList items = Values::list(m_orderMessDic, "items");
    NavigationController* navigation = navigationController();
    // The index comes from a row's tag and is checked against the record held now. With two items
    // only 0 and 1 pass.
    if (!navigation || index < 0 || index >= items.size()) return;
    // Comes after the index check, so a tap that leads nowhere does not bring up the village
    // question.
    if (!ServiceOrderLinks::inSelectedVillage(this, m_orderMessDic)) return;
    const QVariantMap item = items.at(index).toMap();
    auto goods = std::make_shared<GoodsModel>();
    goods->goodsID = Values::textOrEmpty(item, "productId");
    goods->goodsIcon = Values::textOrEmpty(item, "productImg");
    goods->goodsName = Values::textOrEmpty(item, "productName");
    goods->goodsSalePrice = Money::fromFen(item, "amount");
    // The stock is a fixed number, not read from the item, and the count below starts at zero
    // instead of at the quantity bought in this order.
    goods->goodsStock = 10000000;
    goods->orderCount = 0;
    goods->goodsUnit = Values::textOrEmpty(item, "unit");
    goods->isSelected = false;
    goods->productCode = Values::textOrEmpty(item, "productCode");
    ViewController* product = SceneLink::instantiate(SharedScenes::kServiceProduct);
    if (!product) return;
    // The page is known here only as a ViewController, so its inputs are set by property name. The
    // compiler does not check these names: a misspelt one would merely create a dynamic property
    // that the page does not read.
    product->setProperty("pidStr", goods->goodsID);
    product->setProperty("pNameStr", goods->goodsName);
    product->setProperty("mNameStr", Values::textOrEmpty(m_orderMessDic, "merchantName"));
    // Wrapped as GoodsModelPtr because a QVariant is read back by its exact type. The model is
    // shared, so it outlives this method.
    product->setProperty("goods", QVariant::fromValue(GoodsModelPtr(goods)));
    // The product page starts with an empty selection and, below, zero totals; the other goods of
    // this order are not carried over.
    product->setProperty("orderArray", QVariant::fromValue(GoodsModelList()));
    product->setProperty("merchID", Values::textOrEmpty(m_orderMessDic, "merchantId"));
    product->setProperty("fromStr", QStringLiteral("orderMess"));
    product->setProperty("totalPrice", QVariant::fromValue(Money()));
    product->setProperty("totalOrders", qint64(0));
    navigation->pushViewController(product, true);
}

// --- leaving ---

void Mall_orderMessViewController::back(QAbstractButton*) {
    ProgressHUD::dismiss(this);
    // The result is empty unless a status changed here or a re-read brought a record, so plain
    // viewing reports nothing. The opener is told before the page is popped.
    if (!m_resultDic.isEmpty() && m_changeResult) m_changeResult(m_resultDic);
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
