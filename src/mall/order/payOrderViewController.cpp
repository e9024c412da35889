#include "payOrderViewController.h"

#include "Mall_orderListViewController.h"
#include "OrderRowSupport.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/services/AlipayClient.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/PVAppDelegatePay.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kSheetHeight = 256;
constexpr int kChannelRowHeight = 52;
const QString kChosenImage = QStringLiteral("LP_Payment_xuanzhong");
const QString kNotChosenImage = QStringLiteral("LP_Payment_weixuan");
const char* const kChosenProperty = "chosen";

// A channel row: the whole row is the button, with the payment app's picture and name on the left
// and the chosen mark on the right.
QPushButton* channelButton(QWidget* panel, const char* name, int tag, const QString& title,
                           const QString& picture, int y) {
    const int w = Screen::width();
    QPushButton* row = OrderRowSupport::button(panel, name);
    Tag::set(row, tag);
    row->setGeometry(0, y, w, kChannelRowHeight);
    row->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; "
                                      "border-top: 1px solid #f2f2f2; }"));
    auto* logo = new QLabel(row);
    logo->setPixmap(Image::named(picture));
    logo->setScaledContents(true);
    logo->setGeometry(15, (kChannelRowHeight - 30) / 2, 30, 30);
    QLabel* caption = OrderRowSupport::label(row, "channelLabel", 15, OrderRowSupport::kDarkText);
    caption->setText(title);
    caption->setGeometry(56, 0, w - 120, kChannelRowHeight);
    auto* mark = new QLabel(row);
    mark->setObjectName(QStringLiteral("chosenMark"));
    mark->setScaledContents(true);
    mark->setGeometry(w - 35, (kChannelRowHeight - 20) / 2, 20, 20);
    for (QLabel* part : {logo, caption, mark})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->show();
    return row;
}

void showChosen(QPushButton* button, bool chosen) {
    button->setProperty(kChosenProperty, chosen);
    if (auto* mark = button->findChild<QLabel*>(QStringLiteral("chosenMark")))
        mark->setPixmap(Image::named(chosen ? kChosenImage : kNotChosenImage));
}
} // namespace

payOrderViewController::payOrderViewController(QObject* parent)
    : ViewController(parent) {}

payOrderViewController::~payOrderViewController() = default;

void payOrderViewController::showView(ViewController* opener, const QVariantMap& orderMessDic,
                                      bool fromMall) {
    // One sheet at a time: a second tap on an opener's pay button while its sheet is up (or going)
    // shows no second sheet, which would stay over the list for an order paid in the first.
    if (!opener || opener->presentedViewController()) {
        deleteLater();
        return;
    }
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    m_orderMessDic = orderMessDic;
    m_isFromMall = fromMall;
    m_fatherVC = opener;
    opener->presentViewController(this, false);
}

bool payOrderViewController::isChosen(const QPushButton* button) {
    return button && button->property(kChosenProperty).toBool();
}

void payOrderViewController::loadView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("payOrderBackground"));
    view->resize(Screen::width(), Screen::height());
    view->setAttribute(Qt::WA_StyledBackground, true);
    // Black at 0.3, for the background itself only.
    view->setStyleSheet(QStringLiteral("#payOrderBackground { background: rgba(0, 0, 0, 77); }"));
    setView(view);
}

void payOrderViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    using namespace OrderRowSupport;
    const int w = Screen::width();
    m_panel = new QWidget(view());
    m_panel->setObjectName(QStringLiteral("panelView"));
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(QStringLiteral("#panelView { background: white; }"));
    m_panel->setGeometry(0, view()->height() - kSheetHeight, w, kSheetHeight);
    QLabel* caption = label(m_panel, "captionLabel", 15, kDarkText, Qt::AlignCenter);
    caption->setText(QStringLiteral("应付金额"));
    caption->setGeometry(0, 14, w, 22);
    m_moneyLable = label(m_panel, "moneyLable", 24, QColor::fromRgbF(1, 0.541f, 0), Qt::AlignCenter);
    m_moneyLable->setText(Money::fromFen(m_orderMessDic, "payAmount").text());
    m_moneyLable->setGeometry(0, 40, w, 36);

    m_aplayBtn = channelButton(m_panel, "aplayBtn", kAlipayTag, QStringLiteral("支付宝支付"),
                               QStringLiteral("pay_alipay"), 88);
    m_weichatBtn = channelButton(m_panel, "weichatBtn", kWeChatTag, QStringLiteral("微信支付"),
                                 QStringLiteral("pay_wechat"), 88 + kChannelRowHeight);
    for (QPushButton* channel : {m_aplayBtn.data(), m_weichatBtn.data()})
        connect(channel, &QPushButton::clicked, this, [this, channel] { payAction(channel); });

    m_surePayBtn = button(m_panel, "surePayBtn");
    m_surePayBtn->setText(QStringLiteral("确认支付"));
    m_surePayBtn->setGeometry(15, kSheetHeight - 56, w - 30, 44);
    accent(m_surePayBtn);
    m_surePayBtn->show();
    connect(m_surePayBtn, &QPushButton::clicked, this, &payOrderViewController::surePayAction);

    m_channelStr = kAlipay;
    showChannel();
    view()->installEventFilter(this);
}

bool payOrderViewController::eventFilter(QObject* watched, QEvent* event) {
    // The panel stays at the bottom of whatever context the sheet covers.
    if (watched == view() && event->type() == QEvent::Resize && m_panel)
        m_panel->move(0, view()->height() - kSheetHeight);
    // A touch on the dimmed background (not on the panel) closes the sheet, but not while a
    // payment runs or its result is shown.
    if (watched == view() && event->type() == QEvent::MouseButtonRelease && m_panel &&
        !m_panel->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        if (!m_paying && !m_ending) closeVC();
        return true;
    }
    return ViewController::eventFilter(watched, event);
}

void payOrderViewController::showChannel() {
    if (m_aplayBtn) showChosen(m_aplayBtn, m_channelStr == kAlipay);
    if (m_weichatBtn) showChosen(m_weichatBtn, m_channelStr != kAlipay);
}

void payOrderViewController::payAction(QPushButton* sender) {
    if (m_paying || m_closed || !sender) return;
    m_channelStr = Tag::of(sender) == kAlipayTag ? kAlipay : kWeChat;
    showChannel();
}

void payOrderViewController::surePayAction() {
    serverPayActionWith(m_channelStr);
}

QString payOrderViewController::orderId() const {
    // The text of the order's id ("orderId" for a product order, "id" for a service order); ""
    // when the order has none, which the server refuses.
    return Values::textOrEmpty(m_orderMessDic,
                               m_isFromMall ? QStringLiteral("orderId") : QStringLiteral("id"));
}

void payOrderViewController::postSigning(const QString& path, const QVariantMap& fields,
                                         std::function<void(const QVariant& data)> signed_) {
    m_paying = true;
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    const QPointer<payOrderViewController> self(this);
    HttpTask* request = client->postMethod(
        path, fields,
        [self, signed_ = std::move(signed_)](const QVariant& reply) {
            if (!self || self->m_closed) {
                if (ProgressHUD::kind() == ProgressHUD::Kind::Busy) ProgressHUD::dismiss(self);
                return;
            }
            const int code = ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::LoginTakenOver) {
                self->signingEnded(QString());
                UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
                return;
            }
            if (code != ReplyEnvelope::Success) {
                self->signingEnded(ReplyEnvelope::message(reply));
                return;
            }
            ProgressHUD::dismiss(self);
            signed_(reply.toMap().value(ReplyEnvelope::Data));
        },
        [self](const QString&) {
            if (self && !self->m_closed)
                self->signingEnded(MallPageSupport::kNetworkError);
            else if (ProgressHUD::kind() == ProgressHUD::Kind::Busy)
                ProgressHUD::dismiss(self);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void payOrderViewController::signingEnded(const QString& error) {
    m_paying = false;
    if (!error.isEmpty())
        ProgressHUD::showError(error);
    else
        ProgressHUD::dismiss(this);
}

void payOrderViewController::serverPayActionWith(const QString& channel) {
    if (m_paying || m_closed) return;
    const QVariantMap fields{{QStringLiteral("orderId"), orderId()},
                             {QStringLiteral("channel"), channel},
                             {QStringLiteral("orderType"),
                              m_isFromMall ? QStringLiteral("ebusiness") : QStringLiteral("service")}};
    const QPointer<payOrderViewController> self(this);
    postSigning(kPayInterfacePath, fields, [self, channel](const QVariant& data) {
        if (self) self->handlePayInterface(data, channel);
    });
}

void payOrderViewController::handlePayInterface(const QVariant& data, const QString& channel) {
    const QVariantMap fields = data.toMap();
    if (channel == kAlipay) {
        // The signed order string: "sign" for a service order, "sign2"."payOrderUrl" for a
        // product order.
        const QVariant signedOrder =
            m_isFromMall ? fields.value(QStringLiteral("sign2")).toMap().value(QStringLiteral("payOrderUrl"))
                         : fields.value(QStringLiteral("sign"));
        aliPayFoundtionWith(Foundation::textOf(signedOrder));
        return;
    }
    // The pay request fields: "data" itself for a service order, its "result" for a product order.
    wechatPayFoundtionWith(m_isFromMall ? fields.value(QStringLiteral("result")).toMap() : fields);
}

void payOrderViewController::showPaying() {
    // The payment app (and its service, up to 20 s) decides now: nothing cancels it, and the
    // indicator over the window keeps the sheet from being closed meanwhile.
    ProgressHUD::show(QString(), MallPageSupport::kBusy);
}

void payOrderViewController::aliPayFoundtionWith(const QString& orderString) {
    showPaying();
    const QPointer<payOrderViewController> self(this);
    AlipayClient::shared()->payOrder(orderString, kAlipayScheme, [self](const QVariantMap& result) {
        if (self)
            self->paymentEnded(Numbers::saturatedInteger(result.value(QStringLiteral("resultStatus"))) ==
                               9000);
    });
}

void payOrderViewController::wechatPayFoundtionWith(const QVariantMap& payRequest) {
    showPaying();
    // The callback stays stored after the sheet has gone: it holds the sheet weakly, and takes only
    // the answer of this sheet's payment (another payment's late answer is not this one's).
    const QPointer<payOrderViewController> self(this);
    const QString prepayId = Foundation::textOf(payRequest.value(QStringLiteral("prepayid")));
    PVAppDelegatePay::getpayOutResultB([self, prepayId](const QVariant& result) {
        const QVariantMap answer = result.toMap();
        if (!self || Foundation::textOf(answer.value(QStringLiteral("prepayid"))) != prepayId) return;
        self->paymentEnded(answer.value(QStringLiteral("payState")).toBool());
    });
    // A request the WeChat link refuses never comes back: it ends as a failed payment.
    if (!PVAppDelegatePay::sendPay_demoWith(payRequest)) paymentEnded(false);
}

void payOrderViewController::paymentEnded(bool paid) {
    // Only the result of the payment that runs counts, once.
    if (!m_paying || m_closed) return;
    m_paying = false;
    m_ending = true;
    const QString text = paid ? kPaid : kNotPaid;
    StatusMessage::show(text);
    // The result stays readable for its time: the sheet leaves (and the list it leaves for loads)
    // when the message has gone.
    m_resultShown = connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [this, text] {
        if (ProgressHUD::kind() == ProgressHUD::Kind::Image && ProgressHUD::status() == text) return;
        closeVC();
    });
}

void payOrderViewController::mallPayAction() {
    if (m_paying || m_closed) return;
    const QPointer<payOrderViewController> self(this);
    postSigning(kPayAlipayPath, {{QStringLiteral("orderId"), Values::textOrEmpty(m_orderMessDic, "orderId")}},
                [self](const QVariant& data) {
                    // "payOrderUrl" is the order string itself.
                    if (self)
                        self->aliPayFoundtionWith(
                            Foundation::textOf(data.toMap().value(QStringLiteral("payOrderUrl"))));
                });
}

void payOrderViewController::closeVC() {
    if (m_closed) return; // a second touch while the sheet goes opens no second list
    m_closed = true;
    disconnect(m_resultShown);
    auto* list = new Mall_orderListViewController;
    list->setType_order(m_isFromMall ? 0 : 1);
    if (m_closePayVC) {
        m_closePayVC();
        delete list;
    } else if (m_fatherVC && m_fatherVC->navigationController()) {
        m_fatherVC->navigationController()->pushViewController(list, true);
    } else {
        delete list;
    }
    dismissViewControllerAnimated(false);
}
