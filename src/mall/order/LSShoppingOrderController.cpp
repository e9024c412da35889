/*
 * Shows one shop order and runs the actions its status allows. Two records drive the page:
 * m_infoDic, handed in from outside, decides the status text and the buttons, while m_dataDic,
 * filled by a successful load, supplies the labels, the goods table, the repeat purchase and the
 * merchant's phone. loadView() builds all the widgets once, and initView() then shows only those
 * that fit the status. A status change is therefore two steps, writing m_infoDic and calling
 * initView(). Callbacks that can outlive the page hold it through a QPointer.
 */
#include "LSShoppingOrderController.h"

#include "LSCurrentBuyViewController.h"
#include "LSOrderNetHelper.h"
#include "LSShopOrderDetaiCell.h"
#include "Mall_orderListViewController.h"
#include "Mall_refoundReasonViewController.h"
#include "Mall_refundStatusViewController.h"
#include "NSStringStatus.h"
#include "OrderFields.h"
#include "OrderNotificationNames.h"
#include "OrderRowSupport.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "payOrderViewController.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "shell/SceneLink.h"
#include "store/UserInfoHelper.h"
#include "ui/PopCancel.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>
#include <utility>

namespace {
const QString kAppStatus = QStringLiteral("appStatus");
// The loaded order keeps its goods under this key, while the listed order in m_infoDic keeps them
// under OrderFields::kProductItems. Code that reads one record must not use the other's key.
const QString kLines = QStringLiteral("productOrderItems");
// Review mark of a single goods line. "Y" means reviewed, and initView() and commentSuccedd()
// treat any other value, a missing one included, as not reviewed.
const QString kAppraised = QStringLiteral("productAppraisalStatus");
const QString kLineQuantity = QStringLiteral("quantity");
const QString kAmount = QStringLiteral("amount");
const QColor kStatusColour = QColor::fromRgbF(1, 0.4f, 0);
const QColor kBlockBorder = QColor(221, 221, 221);
const QColor kTableBackground = QColor(245, 245, 245);
constexpr int kDetailMargin = 12;
// Must equal the bottom of the last header block: the blocks span 0 to 44, 54 to 132, 142 to 226
// and 236 to 270, with gaps of 10 between them. A block added or resized in loadView() needs this
// number changed too.
constexpr int kHeaderHeight = 270;
// The footer blocks span 10 to 140, 150 to 194 and 204 to 248, and the last 10 points stay empty
// below them. The height is fixed, so the space of the review strip remains when the strip is
// hidden.
constexpr int kFooterHeight = 258;

// A white block of the header or footer.
QWidget* block(QWidget* parent, const char* name, const QRect& frame) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setAttribute(Qt::WA_StyledBackground, true);
    // A style sheet without a selector also reaches the child widgets, so the captions and labels
    // placed in the block get the white background as well.
    view->setStyleSheet(QStringLiteral("background: white;"));
    view->setGeometry(frame);
    return view;
}

QLabel* greyCaption(QWidget* parent, const QString& text, const QRect& frame) {
    using namespace OrderRowSupport;
    QLabel* shown = label(parent, "", 13, kGreyText);
    shown->setText(text);
    shown->setGeometry(frame);
    return shown;
}

// A radius of 0, the default, leaves the corners as they are.
void bordered(QWidget* view, qreal radius = 0) {
    Layer* layer = Layer::of(view);
    layer->setBorderWidth(0.5);
    layer->setBorderColor(kBlockBorder);
    if (radius > 0) layer->setCornerRadius(radius);
}

// Returns a copy of `record` in which each item under `key` bears `mark`. The caller's map is
// untouched, so the result has to be assigned back, as commitSuccessWithOrderId() does.
QVariantMap withItemsReviewed(QVariantMap record, const QString& key, const QString& mark) {
    using namespace OrderRowSupport;
    QVariantList items = Values::list(record, key);
    for (QVariant& item : items) {
        QVariantMap marked = item.toMap();
        marked.insert(kAppraised, mark);
        // toMap() gives a copy, so the changed map must be stored back into the list. Without this
        // line the mark would be lost.
        item = marked;
    }
    // A record that had no such list does not gain an empty one.
    if (record.contains(key)) record.insert(key, items);
    return record;
}
} // namespace

LSShoppingOrderController::LSShoppingOrderController(QObject* parent)
    : LSBaseViewController(parent) {
    setTitle(kTitle);
}

LSShoppingOrderController::~LSShoppingOrderController() = default;

Mall_orderListViewController* LSShoppingOrderController::mallVC() const {
    return m_mallVC;
}

void LSShoppingOrderController::setMallVC(Mall_orderListViewController* list) {
    m_mallVC = list;
}

// Searches the header first, then the footer, and returns null for an unknown name or before
// loadView() has built them. initView() and fillOrder() use the result unchecked, so the names
// they ask for must match the object names given in loadView().
QLabel* LSShoppingOrderController::labelNamed(const QString& name) {
    // The header and footer join the table only once the view has loaded.
    for (QWidget* part : {m_headerView.data(), m_footerView.data()})
        if (QLabel* found = part ? part->findChild<QLabel*>(name) : nullptr) return found;
    return nullptr;
}

// Builds the widgets without showing any order data. The page is as high as the screen less the
// top bar, the table leaves kBarHeight free at the bottom, and the bars share that strip. Header
// and footer have no parent here; viewDidLoad() hands them to the table.
void LSShoppingOrderController::loadView() {
    using namespace OrderRowSupport;
    const int w = Screen::width();
    const int h = Screen::height() - NavigationController::kContentTopUnderOpaqueBar;
    auto* page = new QWidget;
    page->resize(w, h);

    m_tableview = new TableView(page);
    m_tableview->setObjectName(QStringLiteral("tableview"));
    m_tableview->setGeometry(0, 0, w, h - kBarHeight);
    m_tableview->setBackgroundColor(kTableBackground);

    // The header: order number and status, receiver, times, the goods' caption.
    m_headerView = new QWidget;
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->resize(w, kHeaderHeight);
    QWidget* number = block(m_headerView, "ordernobg", {0, 0, w, 44});
    bordered(number);
    greyCaption(number, QStringLiteral("订单号:"), {kDetailMargin, 0, 52, 44});
    label(number, "orderIdLabel", 13, kDarkText)->setGeometry(kDetailMargin + 52, 0, w - 190, 44);
    label(number, "statusLabel", 14, kStatusColour, Qt::AlignRight | Qt::AlignVCenter)
        ->setGeometry(w - 112, 0, 100, 44);
    QWidget* address = block(m_headerView, "addressView", {0, 54, w, 78});
    // Mouse events pass through this block and its labels to what lies beneath, as if the block
    // were not there.
    address->setAttribute(Qt::WA_TransparentForMouseEvents);
    greyCaption(address, QStringLiteral("收货人:"), {kDetailMargin, 10, 52, 20});
    label(address, "personLabel", 14, kDarkText)->setGeometry(kDetailMargin + 52, 10, w - 200, 20);
    label(address, "phoneLabel", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter)
        ->setGeometry(w - 142, 10, 130, 20);
    greyCaption(address, QStringLiteral("收货地址:"), {kDetailMargin, 36, 64, 20});
    QLabel* addressInfo = label(address, "addressInfo", 13, kDarkText, Qt::AlignLeft | Qt::AlignTop);
    addressInfo->setWordWrap(true);
    addressInfo->setGeometry(kDetailMargin + 64, 38, w - 2 * kDetailMargin - 64, 36);
    QWidget* times = block(m_headerView, "timesView", {0, 142, w, 84});
    const QStringList timeCaptions{QStringLiteral("下单时间:"), QStringLiteral("付款时间:"),
                                   QStringLiteral("收货时间:")};
    const char* timeLabels[] = {"orderTimeLabel", "payTimeLabel", "receiveTimeLabel"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 25 apart and 22 high: they start at 6, 31 and 56, and the last ends at 78,
        // inside the block's 84. A fourth row would need a higher block, and with it a new
        // kHeaderHeight.
        greyCaption(times, timeCaptions.at(i), {kDetailMargin, 6 + 25 * i, 64, 22});
        label(times, timeLabels[i], 13, kDarkText)->setGeometry(kDetailMargin + 64, 6 + 25 * i, w - 100, 22);
    }
    QWidget* goods = block(m_headerView, "goodsCaption", {0, 236, w, 34});
    greyCaption(goods, QStringLiteral("商品清单"), {kDetailMargin, 0, 100, 34});

    // The footer: the amounts, the merchant's phone and the review button.
    m_footerView = new QWidget;
    m_footerView->setObjectName(QStringLiteral("footerView"));
    m_footerView->resize(w, kFooterHeight);
    QWidget* amounts = block(m_footerView, "amountsView", {0, 10, w, 130});
    label(amounts, "totalCountLabel", 13, kGreyText)->setGeometry(kDetailMargin, 5, 160, 30);
    label(amounts, "allAmountLabel", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter)
        ->setGeometry(w - 162, 5, 150, 30);
    greyCaption(amounts, QStringLiteral("运费"), {kDetailMargin, 35, 100, 30});
    label(amounts, "transportValue", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter)
        ->setGeometry(w - 162, 35, 150, 30);
    greyCaption(amounts, QStringLiteral("优惠券"), {kDetailMargin, 65, 100, 30});
    QLabel* coupon = label(amounts, "kaQuanValueLabel", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    // fillOrder() writes this label only when the order has a rebate, so the starting text is what
    // an order without a coupon shows.
    coupon->setText(QStringLiteral("-￥0.00"));
    coupon->setGeometry(w - 162, 65, 150, 30);
    greyCaption(amounts, QStringLiteral("实付款"), {kDetailMargin, 95, 100, 30});
    label(amounts, "finalAmountLabel", 15, kStatusColour, Qt::AlignRight | Qt::AlignVCenter)
        ->setGeometry(w - 162, 95, 150, 30);
    QWidget* contact = block(m_footerView, "contactView", {0, 150, w, 44});
    m_contactBtn = button(contact, "contactBtn");
    m_contactBtn->setText(QStringLiteral("联系商家"));
    m_contactBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: white; border: none; color: %1; }").arg(kDarkText.name()));
    m_contactBtn->setGeometry(0, 0, w, 44);
    m_contactBtn->show();
    m_commentView = block(m_footerView, "commentView", {0, 204, w, 44});
    greyCaption(m_commentView, QStringLiteral("商品评价"), {kDetailMargin, 0, 100, 44});
    m_commentBtn = button(m_commentView, "commentBtn");
    m_commentBtn->setText(QStringLiteral("评价"));
    m_commentBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; }").arg(kDarkText.name()));
    bordered(m_commentBtn, 2);
    m_commentBtn->setGeometry(w - 82, 8, 70, 28);
    m_commentBtn->show();
    // Hidden until initView() finds a delivered order with an item still to review.
    m_commentView->hide();

    // The bars at the foot of the page; initView() shows the one the status allows.
    const QRect bar(0, h - kBarHeight, w, kBarHeight);
    m_btnBackview = block(page, "btnBackview", bar);
    m_cancelBtn = button(m_btnBackview, "cancelBtn");
    showButton(m_cancelBtn, QStringLiteral("取消订单"), false);
    m_cancelBtn->setGeometry(0, 0, w / 2, kBarHeight);
    m_payBtn = button(m_btnBackview, "payBtn");
    showButton(m_payBtn, QStringLiteral("付款"), true);
    // The right half takes the remainder of the division, so the two buttons fill an odd width:
    // 375 gives 187 and 188.
    m_payBtn->setGeometry(w / 2, 0, w - w / 2, kBarHeight);
    m_bottomViewBg = block(page, "bottomViewBg", bar);
    m_deleteBtn = button(m_bottomViewBg, "deleteBtn");
    showButton(m_deleteBtn, kDeleteTitle, false);
    m_deleteBtn->setGeometry(0, 0, w / 2, kBarHeight);
    m_moreBtn = button(m_bottomViewBg, "moreBtn");
    showButton(m_moreBtn, kBuyAgainTitle, true);
    m_moreBtn->setGeometry(w / 2, 0, w - w / 2, kBarHeight);
    // Sits directly on the page in the right half of the strip, not inside a bar. Its title is set
    // by initView(), because the same button serves refund, receipt and refund status.
    m_sendTuiKuanBtn = button(page, "sendTuiKuanBtn");
    accent(m_sendTuiKuanBtn);
    m_sendTuiKuanBtn->setGeometry(w / 2, h - kBarHeight, w - w / 2, kBarHeight);
    setView(page);
}

void LSShoppingOrderController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    // Runs before the header and footer join the table, which works because labelNamed() searches
    // the two parts themselves and not the page.
    initView();
    PopCancel::initPopToViewcontroller(this, false);
    // The factory must be registered before the table asks for its first cell, since
    // cellForRowAtIndexPath() obtains its cells by this identifier.
    m_tableview->registerCellFactory(LSShopOrderDetaiCell::kIdentifier,
                                     [] { return new LSShopOrderDetaiCell; });
    m_tableview->setTableHeaderView(m_headerView);
    m_tableview->setTableFooterView(m_footerView);
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);

    connect(m_cancelBtn, &QPushButton::clicked, this, &LSShoppingOrderController::cancel);
    connect(m_payBtn, &QPushButton::clicked, this, &LSShoppingOrderController::pay);
    // These three actions read the title of the button they are given to choose what to do, so the
    // lambda passes the button on. With `this` as context, the connection ends when the page is
    // destroyed.
    connect(m_sendTuiKuanBtn, &QPushButton::clicked, this, [this] { sendTuiKuanBtn(m_sendTuiKuanBtn); });
    connect(m_deleteBtn, &QPushButton::clicked, this, [this] { deleteOrder(m_deleteBtn); });
    connect(m_moreBtn, &QPushButton::clicked, this, [this] { onceMorePay(m_moreBtn); });
    connect(m_commentBtn, &QPushButton::clicked, this, &LSShoppingOrderController::comment);
    connect(m_contactBtn, &QPushButton::clicked, this, &LSShoppingOrderController::callAction);
}

void LSShoppingOrderController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    m_pushedIntoModify = false;
    if (m_isOpenAddress) {
        m_isOpenAddress = false;
        return;
    }
    // Runs on each appearance, so coming back from a pushed page such as the review or refund page
    // also refreshes the order. The status shown does not change through this, because
    // handleOrder() takes it over only after rereadOrders().
    getProductOrder();
}

// --- the bars ---

void LSShoppingOrderController::initView() {
    using namespace OrderRowSupport;
    // The header, footer and bars exist only after loadView(). Called earlier, this does nothing,
    // and viewDidLoad() calls it again once they are there.
    if (!isViewLoaded()) return;
    // The pay-and-cancel bar is gone once every item was reviewed (commentSuccedd).
    if (m_btnBackview) m_btnBackview->hide();
    m_bottomViewBg->hide();
    m_commentView->hide();
    m_sendTuiKuanBtn->hide();
    // The bottom bar's own titles, unless the status below names others: after "AC" is received
    // the left button deletes again rather than confirming a second time.
    m_deleteBtn->setText(kDeleteTitle);
    m_moreBtn->setText(kBuyAgainTitle);
    labelNamed(QStringLiteral("orderIdLabel"))->setText(m_orderId);
    // The status comes from m_infoDic and not from the loaded order, so a caller that changes it
    // must write m_infoDic first and then call this method.
    const QString status = Values::textOrEmpty(m_infoDic, kAppStatus);
    labelNamed(QStringLiteral("statusLabel"))->setText(NSStringStatus::convertStatuString(status));

    const int w = Screen::width();
    auto showBottomBar = [this, w] {
        m_bottomViewBg->show();
        m_deleteBtn->show();
        m_moreBtn->setGeometry(w / 2, 0, w / 2, kBarHeight);
    };
    // A status that matches no branch, such as "C" or an empty one, leaves all the bars hidden, as
    // set above.
    if (status == QLatin1String("W")) {
        if (m_btnBackview) m_btnBackview->show();
    } else if (status == QLatin1String("A")) {
        m_sendTuiKuanBtn->setText(kRefundTitle);
        m_sendTuiKuanBtn->show();
    } else if (status == QLatin1String("P")) {
        m_sendTuiKuanBtn->setText(kReceiptTitle);
        m_sendTuiKuanBtn->show();
    } else if (status == QLatin1String("AR") || status == QLatin1String("AW")) {
        m_sendTuiKuanBtn->setText(kRefundStatusTitle);
        m_sendTuiKuanBtn->show();
    } else if (QStringList{"S", "SD", "F", "CD"}.contains(status)) {
        showBottomBar();
        if (status == QLatin1String("S") || status == QLatin1String("SD")) {
            // One item without "Y" is enough to show the review strip: marks of "Y" and "N" show
            // it, "Y" and "Y" do not. An empty item list leaves this false, so the strip stays
            // hidden.
            bool unreviewed = false;
            for (const QVariant& item : Values::list(m_infoDic, OrderFields::kProductItems))
                unreviewed =
                    unreviewed || Values::textOrEmpty(item.toMap(), kAppraised) != QLatin1String("Y");
            m_commentView->setVisible(unreviewed);
        }
        // In these two statuses the right button opens the refund status instead of buying again.
        // onceMorePay() recognises the case by this title.
        if (status == QLatin1String("SD") || status == QLatin1String("CD"))
            m_moreBtn->setText(kRefundStatusTitle);
    } else if (status == QLatin1String("AC")) {
        showBottomBar();
        // deleteOrder() compares the button's text with this title and confirms the receipt
        // instead of deleting, so the title is part of the logic and not only a label.
        m_deleteBtn->setText(kReceiptTitle);
        m_moreBtn->setText(kRefundStatusTitle);
    }
}

// Writes the status under both keys so that readers of either one agree. It does not touch the
// widgets; callers follow it with initView().
void LSShoppingOrderController::setInfoStatus(const QString& status) {
    QVariantMap info = m_infoDic;
    info.insert(kAppStatus, status);
    info.insert(OrderFields::kStatus, status);
    m_infoDic = info;
}

// --- loading the order ---

void LSShoppingOrderController::getProductOrder() {
    using namespace OrderRowSupport;
    // Without a connection no request is sent and m_statusFromServer is left alone, so a re-read
    // asked for now still takes the server's status at the next load that gets a reply.
    if (!LSRequestObj::defaultHelper()->IsEnableIntent()) {
        LSRequestObj::showAlertViewWith(QString::fromUtf8(LSRequestObj::kNoNetworkText));
        return;
    }
    // The reply may arrive after the page was popped and destroyed. The QPointer is then null and
    // both callbacks return without touching the page.
    const QPointer<LSShoppingOrderController> self(this);
    HttpTask* request = LSOrderNetHelper::getProductOrderWithId(
        m_orderId,
        [self](const QVariant& reply) {
            if (!self) return;
            self->handleOrder(reply);
            // Checked a second time because handling the reply can show an alert or change the
            // page, and the page may be gone afterwards.
            if (self) self->rereadEnded(ReplyEnvelope::code(reply) == ReplyEnvelope::Success);
        },
        [self](const FailedRequest&) {
            if (!self) return;
            self->rereadEnded(false);
            // A cancelled load was ended by the resident: nothing is shown of it (RequestOutcome).
            ProgressHUD::showError(kLoadFailed, kErrorSeconds);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSShoppingOrderController::rereadOrders() {
    // Has to be set before the request starts, since handleOrder() reads it when the reply comes.
    // An ordinary load leaves it false and so keeps a status this page has set itself, such as
    // "AR" after a refund request.
    m_statusFromServer = true;
    getProductOrder();
    if (m_mallVC) m_mallVC->rereadOrders();
}

void LSShoppingOrderController::handleOrder(const QVariant& reply) {
    const int code = ReplyEnvelope::code(reply);
    // Taken and cleared in one step whatever the reply's code, so one re-read affects one reply at
    // most.
    const bool statusFromServer = std::exchange(m_statusFromServer, false);
    if (code == ReplyEnvelope::Success) {
        const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
        if (data.typeId() != QMetaType::QVariantMap) {
            // An order reply without an order: the page stays as it was.
            ProgressHUD::dismiss(this);
            StatusMessage::show(kUpdating);
            return;
        }
        ProgressHUD::dismiss(this);
        const QString status = Values::textOrEmpty(data.toMap(), kAppStatus);
        // An empty status from the server does not overwrite the known one, which would leave the
        // page without any buttons.
        if (statusFromServer && !status.isEmpty()) {
            setInfoStatus(status);
            initView();
        }
        fillOrder(data.toMap());
    } else if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
    } else {
        ProgressHUD::showError(ReplyEnvelope::message(reply), kErrorSeconds);
    }
}

void LSShoppingOrderController::fillOrder(const QVariantMap& data) {
    using namespace OrderRowSupport;
    // Kept whole because buyMore() and callAction() read the goods and the merchant's phone from
    // it later.
    m_dataDic = data;
    labelNamed(QStringLiteral("personLabel"))->setText(Values::textOrEmpty(data, "buyerUserName"));
    labelNamed(QStringLiteral("phoneLabel"))->setText(Values::textOrEmpty(data, "phone"));
    const QVariantMap village = UserInfoHelper::share()->getSelectVillageInfo();
    labelNamed(QStringLiteral("addressInfo"))
        ->setText(Values::textOrEmpty(village, "des") + Values::textOrEmpty(data, "deliveryAddress"));
    labelNamed(QStringLiteral("orderTimeLabel"))->setText(Values::textOrEmpty(data, "rowAddTime"));
    labelNamed(QStringLiteral("payTimeLabel"))->setText(Values::textOrEmpty(data, "payTime"));
    labelNamed(QStringLiteral("receiveTimeLabel"))->setText(Values::textOrEmpty(data, "orderEndTime"));
    // Amounts in the reply are whole fen, 100 to the yuan, so a payAmount of 1250 is 12.50 yuan.
    m_payAmount = Money::fromFen(data, "payAmount");
    labelNamed(QStringLiteral("finalAmountLabel"))->setText(m_payAmount.yuanText() + QStringLiteral("元"));
    labelNamed(QStringLiteral("transportValue"))
        ->setText(QStringLiteral("+") + Money::fromFen(data, "freight").text());
    const QVariant rebate = data.value(QStringLiteral("orderRebate"));
    if (rebate.typeId() == QMetaType::QVariantMap) {
        // The coupon's amount comes in yuan, unlike the other amounts.
        const Money cardAmount = Money::fromYuan(rebate.toMap(), "cardAmount");
        labelNamed(QStringLiteral("kaQuanValueLabel"))->setText(QStringLiteral("-") + cardAmount.text());
    }
    // The table's rows, the goods total and the count all come from this list, so the figures in
    // the footer match the rows shown. The total is added up here and not read from the reply.
    m_productArray = Values::list(data, kLines);
    labelNamed(QStringLiteral("allAmountLabel"))->setText(linesTotal(m_productArray).text());
    labelNamed(QStringLiteral("totalCountLabel"))
        ->setText(QStringLiteral("总计%1件商品").arg(linesCount(m_productArray)));
    // Comes after m_productArray is replaced, because the table asks for its row count and cells
    // from that list.
    m_tableview->reloadData();
}

// --- the goods table ---

int LSShoppingOrderController::numberOfRowsInSection(TableView*, int) {
    return int(m_productArray.size());
}

TableViewCell* LSShoppingOrderController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    // The cast holds because the factory registered under this identifier in viewDidLoad() creates
    // exactly this type of cell.
    auto* cell = static_cast<LSShopOrderDetaiCell*>(
        tableView->dequeueReusableCellWithIdentifier(LSShopOrderDetaiCell::kIdentifier, indexPath));
    // value() yields an invalid variant for a row outside the list, which becomes an empty map,
    // where at() would be out of bounds.
    cell->showWithDic(m_productArray.value(indexPath.row).toMap());
    return cell;
}

std::optional<qreal> LSShoppingOrderController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return LSShopOrderDetaiCell::kHeight;
}

void LSShoppingOrderController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    using namespace OrderRowSupport;
    if (indexPath.row < 0 || indexPath.row >= m_productArray.size()) return;
    const QVariantMap line = m_productArray.at(indexPath.row).toMap();
    ViewController* product = SceneLink::instantiate(SharedScenes::kProduct);
    if (!product) return;
    // The product page is known here only as a ViewController, so its inputs are set by property
    // name. The compiler does not check these names: a renamed property would fail to arrive
    // without any error.
    product->setProperty("productId", line.value(QStringLiteral("productId")));
    product->setProperty("skuCode", Values::textOrEmpty(line, "skuCode"));
    product->setProperty("activitiesId", Values::textOrEmpty(line, "activitiesId"));
    pushPage(product);
}

// Takes over `page`: it is either pushed or deleted. Callers must finish setting it up before the
// call and must not use the pointer afterwards.
void LSShoppingOrderController::pushPage(ViewController* page) {
    if (NavigationController* nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

// --- cancel, delete, receipt ---

void LSShoppingOrderController::cancel() {
    using namespace OrderRowSupport;
    // The question stays open while other things happen, so the answer reaches the page through a
    // QPointer and does nothing once the page is gone.
    const QPointer<LSShoppingOrderController> self(this);
    confirm(this, kAskCancel, kConfirmTitle, [self] {
        if (self) self->cacelOrderA();
    });
}

void LSShoppingOrderController::cacelOrderA() {
    using namespace OrderRowSupport;
    const QPointer<LSShoppingOrderController> self(this);
    postOrderCall(kCancelPath, m_orderId, kCancelled, this, this, [self] {
        // Posted before the pop, so that the order's id is read while the page is still in place
        // and listeners know of the cancellation before the page leaves.
        NotificationCenter::defaultCenter()->post(OrderNotificationNames::OrderCancelSuccess, {},
                                                  {{OrderFields::kOrderId, self->m_orderId}});
        if (NavigationController* nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

void LSShoppingOrderController::deleteOrder(QPushButton* sender) {
    using namespace OrderRowSupport;
    // In status "AC" initView() gives this button the receipt title, and the tap then confirms the
    // receipt at once. With any other title, or without a sender, it asks about deletion.
    if (sender && sender->text() == kReceiptTitle) {
        sureOrderAcion();
        return;
    }
    const QPointer<LSShoppingOrderController> self(this);
    confirm(this, kAskDelete, kConfirmTitle, [self] {
        if (self) self->deletedOrderA();
    });
}

void LSShoppingOrderController::deletedOrderA() {
    using namespace OrderRowSupport;
    const QPointer<LSShoppingOrderController> self(this);
    postOrderCall(kDeletePath, m_orderId, kDeleted, this, this, [self] {
        NotificationCenter::defaultCenter()->post(OrderNotificationNames::OrderDeleteSuccess, {},
                                                  {{OrderFields::kOrderId, self->m_orderId}});
        if (NavigationController* nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

void LSShoppingOrderController::sureOrderAcion() {
    using namespace OrderRowSupport;
    const QPointer<LSShoppingOrderController> self(this);
    postOrderCall(kReceiptPath, m_orderId, QString(), this, this, [self] {
        // The list drops the order as received; the page stays and shows it so.
        NotificationCenter::defaultCenter()->post(OrderNotificationNames::OrderDeleteSuccess, {},
                                                  {{OrderFields::kOrderId, self->m_orderId}});
        // Set on the page itself because the load started below does not take over the server's
        // status. initView() then offers the buttons of "S".
        self->setInfoStatus(QStringLiteral("S"));
        for (QVariant& line : self->m_productArray) {
            QVariantMap marked = line.toMap();
            // Marks the rows as open for review until the reply to the load below replaces the
            // whole list.
            marked.insert(kAppraised, QStringLiteral("N"));
            line = marked;
        }
        self->getProductOrder();
        self->initView();
    });
}

// --- refunds ---

void LSShoppingOrderController::sendTuiKuanBtn(QPushButton* sender) {
    using namespace OrderRowSupport;
    // The title set by initView() chooses the action: "P" leads to the receipt question, "A" to
    // the refund form, "AR" and "AW" to the refund status. A null sender gives an empty title,
    // which matches none of them.
    const QString title = sender ? sender->text() : QString();
    if (title == kReceiptTitle) {
        const QPointer<LSShoppingOrderController> self(this);
        confirm(this, kAskReceipt, kConfirmTitle, [self] {
            if (self) self->sureOrderAcion();
        });
    } else if (title == kRefundTitle) {
        applyRefund();
    } else if (title == kRefundStatusTitle) {
        toRefundStatusVC();
    }
}

void LSShoppingOrderController::applyRefund() {
    auto* reason = new Mall_refoundReasonViewController;
    reason->setIsFromMall(true);
    reason->setOrderId(m_orderId);
    const QPointer<LSShoppingOrderController> self(this);
    // Runs when the refund page reports back, possibly after this page is gone. The new status
    // "AR" turns the button into the one for the refund status, so the tap no longer leads to the
    // refund form.
    reason->setRefundBlock([self](const QVariantMap&) {
        if (!self) return;
        self->setInfoStatus(QStringLiteral("AR"));
        self->getProductOrder();
        self->initView();
    });
    pushPage(reason);
}

void LSShoppingOrderController::toRefundStatusVC() {
    auto* status = new Mall_refundStatusViewController;
    status->setOrderId(m_orderId);
    status->setIsFromMall(true);
    pushPage(status);
}

// --- buying again, reviews, paying, calling ---

void LSShoppingOrderController::onceMorePay(QPushButton* sender) {
    // The title is that of the refund status in "SD", "CD" and "AC". In "S" and "F", or without a
    // sender, the order's goods are bought again.
    if (sender && sender->text() == kRefundStatusTitle)
        toRefundStatusVC();
    else
        buyMore();
}

QVariantList LSShoppingOrderController::buyAgainRecords(const QVariantList& lines) {
    // Each pair holds the key the checkout record uses, then the key of the order line it is read
    // from. A line with quantity 2 and amount 1250 gives productQuantity 2 and productPrice 1250.
    // The table is static, so it is built once, on the first call.
    static const QList<QPair<QString, QString>> kFields{
        {QStringLiteral("productName"), QStringLiteral("productName")},
        {QStringLiteral("mobileUrl"), QStringLiteral("productImg")},
        {QStringLiteral("productQuantity"), kLineQuantity},
        {QStringLiteral("productPrice"), kAmount},
        {QStringLiteral("activitiesId"), QStringLiteral("activitiesId")},
        {QStringLiteral("productSpecificationsGroupName"), QStringLiteral("skuCodeName")},
        {QStringLiteral("productSpecificationsCode"), QStringLiteral("skuCode")},
        {QStringLiteral("productId"), QStringLiteral("productId")}};
    QVariantList records;
    for (const QVariant& value : lines) {
        const QVariantMap line = value.toMap();
        // These entries are the same for every record, since they do not come from the order line.
        QVariantMap record{{QStringLiteral("stock"), 100000},
                           {QStringLiteral("limitCount"), 100000},
                           {QStringLiteral("shoppingCartId"), QStringLiteral("")},
                           {QStringLiteral("isZXActivitie"), QStringLiteral("N")},
                           {QStringLiteral("shakeData"), QStringLiteral("")}};
        // A field the line lacks (or has as null) stays out, rather than reaching the server as
        // "<null>".
        for (const auto& [key, source] : kFields)
            if (!Foundation::isNil(line.value(source))) record.insert(key, line.value(source));
        records << record;
    }
    return records;
}

// `amount` is the price of one piece in fen, so it is multiplied by the quantity: 2 pieces at 1250
// and 1 at 300 make 2800 fen, or 28.00 yuan. Freight and coupon are not part of this sum.
Money LSShoppingOrderController::linesTotal(const QVariantList& lines) {
    Money total;
    for (const QVariant& value : lines) {
        const QVariantMap line = value.toMap();
        total += Money::fromFen(line, kAmount) * Values::integer(line, kLineQuantity);
    }
    return total;
}

qint64 LSShoppingOrderController::linesCount(const QVariantList& lines) {
    qint64 count = 0;
    for (const QVariant& value : lines)
        count = Numbers::saturatedAdd(count, Values::integer(value.toMap(), kLineQuantity));
    return count;
}

void LSShoppingOrderController::buyMore() {
    using namespace OrderRowSupport;
    // Read from the loaded order, so the list is empty until a load has succeeded. Records and
    // price are derived from the same lines and therefore agree.
    const QVariantList lines = Values::list(m_dataDic, kLines);
    auto* checkout = new LSCurrentBuyViewController;
    checkout->setProducts(buyAgainRecords(lines));
    checkout->setIsZxLimit(true);
    checkout->setOrderPrice(linesTotal(lines));
    pushPage(checkout);
}

void LSShoppingOrderController::comment() {
    using namespace OrderRowSupport;
    // The review page gets the items of m_infoDic, the same ones initView() checks for open
    // reviews, and not those of the loaded order.
    LSEvaluateDetailControllor* review = LSEvaluateDetailControllor::controllerWithData(
        Values::list(m_infoDic, OrderFields::kProductItems), m_orderId, kReviewType);
    const QPointer<LSShoppingOrderController> self(this);
    review->setEvaluteALL([self](const QString& orderId) {
        if (self) self->commitSuccessWithOrderId(orderId);
    });
    // Each item the server holds reviewed: a second 评价 starts from it.
    review->setItemReviewed([self](const QString& itemId) {
        // Only the record is updated here; the strip is not redrawn, since other items may still
        // be open. commitSuccessWithOrderId() redraws once all of them are done.
        if (self) self->m_infoDic = LSEvaluateDetailControllor::withItemReviewed(self->m_infoDic, itemId);
    });
    pushPage(review);
}

void LSShoppingOrderController::commitSuccessWithOrderId(const QString& orderId) {
    if (m_mallVC) m_mallVC->commitSuccessWithOrderId(orderId);
    // Marks the items and sets the status in one copy, then stores it back whole before initView()
    // reads it. Status "C" has no branch there, so the review strip and the bottom bar disappear.
    QVariantMap info = withItemsReviewed(m_infoDic, OrderFields::kProductItems, QStringLiteral("Y"));
    info.insert(QStringLiteral("appraisalStatus"), QStringLiteral("Y"));
    info.insert(kAppStatus, QStringLiteral("C"));
    m_infoDic = info;
    initView();
}

void LSShoppingOrderController::commentSuccedd(const Notification& notification) {
    const QString itemId = Foundation::textOf(notification.userInfo.value(QStringLiteral("orderItemId")));
    bool all = true;
    for (QVariant& line : m_productArray) {
        QVariantMap record = line.toMap();
        // The check for an empty id matters: lines without an orderItemId also read as empty, and
        // a notification without an id would otherwise mark all of those as reviewed.
        if (!itemId.isEmpty() && Values::textOrEmpty(record, "orderItemId") == itemId) {
            record.insert(kAppraised, QStringLiteral("Y"));
            line = record;
        }
        // Evaluated after the mark is set, so the line just reviewed counts. With marks "Y" and
        // "N", a notification for the second line makes both "Y" and `all` stays true; with a
        // third line at "N" it turns false.
        all = all && Values::textOrEmpty(record, kAppraised) == QLatin1String("Y");
    }
    if (!all) return;
    m_infoDic.insert(QStringLiteral("appraisalStatus"), QStringLiteral("Y"));
    m_infoDic.insert(kAppStatus, QStringLiteral("C"));
    // The bar's buttons are its children and go with it. Deletion waits for the event loop, after
    // which the QPointers read as null, which is why initView() tests m_btnBackview before using
    // it.
    if (m_btnBackview) m_btnBackview->deleteLater();
    if (m_tableview)
        m_tableview->setGeometry(0, m_tableview->y(), Screen::width(), m_tableview->height() + 50);
}

void LSShoppingOrderController::pay() {
    auto* sheet = new payOrderViewController;
    // The sheet gets the listed order in m_infoDic, not the loaded one, so it can open before a
    // load has finished.
    sheet->showView(this, m_infoDic, true);
}

void LSShoppingOrderController::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex == 1) pay();
}

void LSShoppingOrderController::callAction() {
    using namespace OrderRowSupport;
    // The number comes with the loaded order. Before the first successful load it is empty, and
    // the tap shows the message about a missing phone instead of dialling.
    const QString phone = Values::textOrEmpty(m_dataDic, "businessPhone");
    if (phone.isEmpty()) {
        StatusMessage::show(kNoPhone);
        return;
    }
    Dialer::shared()->openURL(QStringLiteral("tel:") + phone);
}
