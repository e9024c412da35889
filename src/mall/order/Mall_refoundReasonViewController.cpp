/*
 * Takes a refund reason, posts it for a product or a service order, and moves on to the status
 * page once a refund is known to exist. submitAction asks the act gate for leave, and send posts
 * the request and tells the gate how it ended. When the outcome is unclear, the gate calls
 * readRefund, which asks the server whether it holds a refund. Both routes to success set
 * m_accepted, which blocks further submits, and end in accepted(). m_orderId and m_isFromMall are
 * read at each of these stages, so they must stay the same once a request has been sent.
 */
#include "Mall_refoundReasonViewController.h"

#include "Mall_refundStatusViewController.h"
#include "OrderNotificationNames.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"
#include "ui/UIAlertTool.h"

#include <QLabel>

namespace {
const QColor kGold = QColor::fromRgbF(1, 0.753f, 0);
constexpr int kReasonMargin = 12;
constexpr int kReasonHeight = 150;
constexpr int kSubmitButtonHeight = 38;
} // namespace

Mall_refoundReasonViewController::Mall_refoundReasonViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void Mall_refoundReasonViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor(242, 242, 242)));
    const int width = view->width() - 2 * kReasonMargin;
    auto* caption = new QLabel(QStringLiteral("退款原因"), view);
    caption->setFont(Font::systemFontOfSize(15));
    caption->setGeometry(kReasonMargin, 10, width, 24);
    m_mTextView = new QPlainTextEdit(view);
    m_mTextView->setObjectName(QStringLiteral("mTextView"));
    m_mTextView->setPlaceholderText(QStringLiteral("请输入退款原因"));
    m_mTextView->setFrameShape(QFrame::NoFrame);
    m_mTextView->setGeometry(kReasonMargin, 40, width, kReasonHeight);
    m_sumbitBtn = new QPushButton(QStringLiteral("提交"), view);
    m_sumbitBtn->setObjectName(QStringLiteral("sumbitBtn"));
    m_sumbitBtn->setFocusPolicy(Qt::NoFocus);
    m_sumbitBtn->setFont(Font::systemFontOfSize(16));
    // The button's top is 40 + 150 + 30 = 220, which leaves 30 points under the text box.
    m_sumbitBtn->setGeometry(kReasonMargin, 40 + kReasonHeight + 30, width, kSubmitButtonHeight);
    setView(view);
}

void Mall_refoundReasonViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    Layer* reasonLayer = Layer::of(m_mTextView);
    reasonLayer->setCornerRadius(4);
    reasonLayer->setMasksToBounds(true);
    m_mTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    Bootstrap::addDefaultStyleWithHighlighted(m_sumbitBtn, true, 19);
    Bootstrap::setBackgroundColor(m_sumbitBtn, kGold, Bootstrap::StateNormal);
    m_sumbitBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; }"));
    // The gate gets readRefund as its means of settling an unknown outcome. It is made before the
    // button is connected, so that a tap finds it in place.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readRefund(std::move(settled)); },
        MallPageSupport::kNetworkError);
    connect(m_sumbitBtn, &QPushButton::clicked, this, &Mall_refoundReasonViewController::submitAction);
}

void Mall_refoundReasonViewController::submitAction() {
    // One request: none after the server accepted one (while one runs, the button is held), and
    // none while the outcome of one is not known (the tap reads it).
    if (m_accepted || (m_gate && !m_gate->begin())) return;
    // Any text, empty included, is sent as it stands.
    const QString reason = m_mTextView ? m_mTextView->toPlainText() : QString();
    if (m_isFromMall)
        confirmRefundWithReason(reason, m_orderId);
    else
        serviceRefundWithReason(reason, m_orderId);
}

void Mall_refoundReasonViewController::confirmRefundWithReason(const QString& reason,
                                                               const QString& orderId) {
    send(kProductPath, {{QStringLiteral("orderId"), orderId}, {QStringLiteral("remark"), reason}});
}

void Mall_refoundReasonViewController::serviceRefundWithReason(const QString& reason,
                                                               const QString& orderId) {
    send(kServicePath, {{QStringLiteral("orderId"), orderId}, {QStringLiteral("buyerMsg"), reason}});
}

// Shared by both kinds of order, which differ only in the path and in the key that carries the
// reason. Each outcome that reaches a living page is reported to the gate, either as accepted or
// as unsettled, since begin() was passed before the request went out.
void Mall_refoundReasonViewController::send(const QString& path, const QVariantMap& fields) {
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    // The answer can arrive after the page has been closed, so the callbacks hold a guarded
    // pointer instead of this.
    const QPointer<Mall_refoundReasonViewController> self(this);
    HttpTask* request = client->postMethod(
        path, fields,
        [self](const QVariant& reply) {
            if (!self) return;
            const int code = ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::Success) {
                // Set before accepted() runs, because that call reaches the opener's callback and
                // pushes a page, and a submit made from there must already be turned away.
                self->m_accepted = true;
                if (self->m_gate) self->m_gate->accepted();
                self->accepted();
            } else if (code == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(self);
                // With the login taken over, the read is left until the next submit. The other
                // failures ask for it at once.
                if (self->m_gate) self->m_gate->unsettled(ActGate::ReadAgain::AtNextAct);
                UIAlertTool::showLoginOutAlertView(self, {}, {}, true);
            } else {
                ProgressHUD::showError(ReplyEnvelope::message(reply));
                if (self->m_gate) self->m_gate->unsettled(ActGate::ReadAgain::Now, 1.0);
            }
        },
        [self](const QString& failure) {
            // A cancel by the resident has no failure text (a null one) and shows nothing.
            ProgressHUD::showError(MallPageSupport::kNetworkError);
            // A null failure text marks a cancelled wait and passes 0 to the gate, while a real
            // failure passes 1.0, as a refusal does above.
            if (self && self->m_gate)
                self->m_gate->unsettled(ActGate::ReadAgain::Now, failure.isNull() ? 0 : 1.0);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Settles an unclear request by looking for the refund itself. settled(false) means that nothing
// was learned, and settled(true) that the server answered, whether or not it holds a refund. The
// reply calls settled exactly once on each path, even if the page has gone by then.
void Mall_refoundReasonViewController::readRefund(ActGate::Settled settled) {
    AppHTTPClient* client = AppHTTPClient::sharePravo();
    const QPointer<Mall_refoundReasonViewController> self(this);
    // Copied so that the reply is judged by the kind of order that was asked about, and can be
    // judged without the page.
    const bool product = m_isFromMall;
    HttpTask* request =
        MallRequest::send(client, HttpClient::kPost, product ? kProductRefundPath : kServiceRefundPath,
                          QVariantMap{{QStringLiteral("orderId"), m_orderId}},
                          [self, product, settled](const QVariant& reply, const FailedRequest& failed) {
                              const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
                              const int code = ReplyEnvelope::code(reply);
                              // A failed read or a lost login says nothing about the refund, so
                              // the question stays open.
                              if (failed.isFailure() || code == ReplyEnvelope::LoginTakenOver) {
                                  if (self) ProgressHUD::showError(MallPageSupport::kNetworkError);
                                  settled(false);
                                  return;
                              }
                              // A product order's refunds come as a list, a service order's as its record
                              // (none: a refusal).
                              const bool held = code == ReplyEnvelope::Success &&
                                                (product ? !Values::list(data).isEmpty()
                                                         : data.typeId() == QMetaType::QVariantMap);
                              // Told to the gate before the page is checked, so the gate hears the
                              // result even when there is no page left to update. A product order
                              // answered with an empty list gives held = false but is still
                              // settled, and the resident may submit again.
                              settled(true);
                              if (!self) return;
                              if (!held) {
                                  ProgressHUD::dismiss(self);
                                  return;
                              }
                              // From here the outcome is the same as a direct success in send: no
                              // more submits, then the status page.
                              self->m_accepted = true;
                              self->accepted();
                          });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Runs after a successful post or after a read that found the refund. The opener's callback is
// called before the status page is pushed, so the opener hears of the refund while this page is
// still on top.
void Mall_refoundReasonViewController::accepted() {
    if (m_isFromMall) {
        ProgressHUD::showSuccess(kAccepted);
        NotificationCenter::defaultCenter()->post(OrderNotificationNames::OrderSendTuiKuanSucess, {},
                                                  {{QStringLiteral("orderId"), m_orderId}});
    } else {
        ProgressHUD::dismiss(this);
    }
    if (m_refundBlock) m_refundBlock({});
    auto* status = new Mall_refundStatusViewController;
    status->setOrderId(m_orderId);
    status->setIsFromMall(m_isFromMall);
    // Makes the status page's back action look for an order list or order page further down, which
    // passes over this page and its spent request.
    status->setIsFromReasonVC(true);
    // Without a navigation controller nobody takes the new page over, so it is deleted here.
    if (NavigationController* nav = navigationController())
        nav->pushViewController(status, true);
    else
        delete status;
}
