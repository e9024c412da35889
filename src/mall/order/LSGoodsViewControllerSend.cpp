// The custom request's sending: the checks, the merchant's hours and the multipart submission.

#include "LSGoodsViewController.h"

#include "Mall_orderListViewController.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/UploadImage.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpError.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "ui/PVValidatieTool.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kTipTitle = QStringLiteral("温馨提示");
const QString kResting =
    QStringLiteral("当前商户处于休息中，你提交的定制服务需求将在恢复营业后立即上门为您服务！");
const QString kClosed = QStringLiteral("当前商户处于停业修整中，暂不能提交定制化服务需求！");
} // namespace

// Returns the text of the first check that fails, or an empty string when the request may be sent.
// The order matters to the user: login and village come before the text, the address last.
QString LSGoodsViewController::refusal() const {
    const QString text = m_textView->toPlainText();
    if (m_uid.isEmpty()) return QStringLiteral("请先登录！");
    if (m_vid.isEmpty()) return QStringLiteral("请先选择小区！");
    if (PVValidatieTool::isBlank(text)) return QStringLiteral("请输入您的问题！");
    // size() counts UTF-16 units and includes surrounding spaces, so "ab " passes as 3. Text of
    // nothing but spaces has already been turned away by the blank check, with its own message.
    if (text.size() < 3 || text.size() > 80) return QStringLiteral("请输入3-80字符的问题描述！");
    if (PVValidatieTool::stringContainsEmoji(text)) return QStringLiteral("不能含有特殊表情");
    if (m_addressDic.isEmpty()) return QStringLiteral("请先选择地址！");
    return QString();
}

void LSGoodsViewController::send() {
    // Once the server took the request nothing more is sent (a way back to this page never sends
    // it twice), and one tap runs to its final reply, across the hours check and its alert.
    if (!m_submission.mayStart()) return;
    // The checks run before the gate and the submission are taken, so a refused tap has nothing to
    // release.
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        StatusMessage::show(refused);
        return;
    }
    // After a request whose outcome is unknown, the tap waits for the orders read again.
    if (!m_gate || !m_gate->begin()) return;
    // From here on each path has to finish the submission and tell the gate, or later taps would
    // be ignored at the top of this method.
    m_submission.start();
    serviceTime();
}

// Closes an attempt whose outcome is known. The gate is told accepted() after errors too;
// unsettled() is kept for a submission whose reply never settled the matter.
void LSGoodsViewController::endSubmission(const QString& error) {
    m_submission.end(error);
    if (m_gate) m_gate->accepted();
}

// Asks for the merchant's hours before anything is submitted. No order request exists yet at this
// point, so a failure simply ends the attempt and leaves no doubt to clear up.
void LSGoodsViewController::serviceTime() {
    const QPointer<LSGoodsViewController> self(this);
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kHoursPath,
        IdentityFields::mallVillageNow({{QStringLiteral("orderType"), QStringLiteral("2")},
                                        {QStringLiteral("merchantId"), m_merchantId}}),
        [self](const QVariant& reply) {
            if (self) self->handleHours(reply);
        },
        [self](const QString&) {
            if (self) self->endSubmission(QStringLiteral("网络不给力"));
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSGoodsViewController::handleHours(const QVariant& reply) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        endSubmission(ReplyEnvelope::message(reply));
        return;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    // A success code doesn't prove that there is data. Without a map under the data key the
    // attempt stops with its own notice and the order is not sent.
    if (data.typeId() != QMetaType::QVariantMap) {
        m_submission.stop();
        if (m_gate) m_gate->accepted();
        StatusMessage::show(QStringLiteral("业务更新中"));
        return;
    }
    // toMap() on a missing or different value gives an empty map, so an incomplete reply gets as
    // far as the comparisons below instead of needing checks at each level.
    const QString business = Foundation::textOf(
        data.toMap().value(QStringLiteral("result")).toMap().value(QStringLiteral("isBusiness")));
    const QPointer<LSGoodsViewController> self(this);
    // Frees the submission and the gate without an error text. Both alerts receive it as their
    // last callback, so that leaving them lets a later tap start again.
    const auto release = [self] {
        if (!self) return;
        self->m_submission.stop();
        if (self->m_gate) self->m_gate->accepted();
    };
    // "ING" submits at once, "NO" submits only after the user confirms, and "CLOSURE" does not
    // submit: confirming there goes back a page. An unknown value ends the attempt without a text.
    if (business == QLatin1String("ING")) {
        submit();
    } else if (business == QLatin1String("NO")) {
        ProgressHUD::dismiss(this);
        UIAlertTool::shared()->showAlertView(
            this, kTipTitle, kResting, QStringLiteral("取消"), QStringLiteral("确认"),
            [self] {
                if (self) self->submit();
            },
            release);
    } else if (business == QLatin1String("CLOSURE")) {
        ProgressHUD::dismiss(this);
        UIAlertTool::shared()->showAlertView(
            this, kTipTitle, kClosed, QStringLiteral("取消"), QStringLiteral("确认"),
            [self] {
                if (!self) return;
                self->m_submission.stop();
                if (self->m_gate) self->m_gate->accepted();
                if (self->navigationController())
                    self->navigationController()->popViewControllerAnimated(true);
            },
            release);
    } else {
        endSubmission();
    }
}

// sendRequest() is not called directly. It is handed to m_orders as the step to continue with,
// next to a second callback that ends the attempt with the network error.
void LSGoodsViewController::submit() {
    m_orders.submitOnceSeen(this, [this] { sendRequest(); }, [this] { endSubmission(kNetworkError); });
}

void LSGoodsViewController::sendRequest() {
    // These values are kept for isOrderOf(), which looks for the request among the orders if the
    // reply is lost. They are captured by value, so editing the text while waiting doesn't change
    // what is compared.
    const QVariantMap sent = IdentityFields::mallVillage(
        m_vid, {{QStringLiteral("merchantId"), m_merchantId},
                {QStringLiteral("deliveryAddressId"), DeliveryAddress::idOf(m_addressDic)},
                {QStringLiteral("extraMsg"), m_textView->toPlainText()}});
    const QPointer<LSGoodsViewController> self(this);
    HttpTask* request = submitCustomInfoWithUserId(
        m_uid, m_merchantId, m_vid, DeliveryAddress::idOf(m_addressDic), m_textView->toPlainText(),
        m_imagesArray, [self, sent](const QVariant& reply, const HttpError& error) {
            if (self) self->handleSubmit(reply, error, sent);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

HttpTask* LSGoodsViewController::submitCustomInfoWithUserId(
    const QString& userId, const QString& merchantId, const QString& villageId, const QString& addressId,
    const QString& extraMsg, const QList<QImage>& image,
    std::function<void(const QVariant&, const HttpError&)> block) {
    const QVariantMap fields =
        IdentityFields::mallUserAndVillage(userId, villageId,
                                           {{QStringLiteral("merchantId"), merchantId},
                                            {QStringLiteral("deliveryAddressId"), addressId},
                                            {QStringLiteral("extraMsg"), extraMsg}});
    // A photo for which jpegPart() gives no part is left out and the request goes on with the
    // others. All parts share one field name and one file name.
    QList<HttpFilePart> files;
    for (const QImage& photo : image)
        if (auto part =
                UploadImage::jpegPart(photo, 1.0, QStringLiteral("extraImg"), QStringLiteral("image.jpg")))
            files.append(*part);
    return AppHTTPClient::sharePravo()->POST(kSubmitPath, fields, files,
                                             [block](const QVariant& reply, const HttpError& error) {
                                                 if (block) block(reply, error);
                                             });
}

// Sorts the reply into three outcomes: a transport error leaves the request in doubt, a success
// code completes it, and another code is a definite refusal after which the user may try again.
void LSGoodsViewController::handleSubmit(const QVariant& reply, const HttpError& error,
                                         const QVariantMap& sent) {
    if (error.isError()) {
        // The request may have been made although its wait was cancelled or its answer lost: the
        // custom orders read again tell, and no failure is told before they have.
        m_orders.inDoubt([sent](const QVariantMap& order) { return isOrderOf(order, sent); },
                         error.isCancelled() ? QString() : kNetworkError);
        // The attempt is over for the page, but the gate stays unsettled, so the next tap is held
        // at begin() in send().
        m_submission.stop();
        if (m_gate) m_gate->unsettled();
        return;
    }
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        if (m_gate) m_gate->accepted();
        requestMade();
        return;
    }
    // The attempt is closed without a text, since the login alert that follows tells the user what
    // happened.
    if (code == ReplyEnvelope::LoginTakenOver) {
        endSubmission();
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
        return;
    }
    endSubmission(QStringLiteral("提交失败！"));
}

// Both a plain success and a request found later by rereadOrders() end here. Marking it accepted
// is what makes mayStart() refuse further sends from this page.
void LSGoodsViewController::requestMade() {
    m_submission.end();
    m_submission.accepted();
    // Without a navigation controller the request still counts as made, and only the move to the
    // order list is left out.
    if (NavigationController* navigation = navigationController()) {
        auto* list = new Mall_orderListViewController;
        list->setType_order(2);
        navigation->pushViewController(list, true);
    }
}

// Four fields decide whether an order is the one sent, and all must agree as text. The user and
// the photos are not compared. A field missing on both sides counts as equal, because both read as
// empty.
bool LSGoodsViewController::isOrderOf(const QVariantMap& order, const QVariantMap& sent) {
    for (const QString& key : {QStringLiteral("merchantId"), IdentityFields::kMallVillage,
                               QStringLiteral("deliveryAddressId"), QStringLiteral("extraMsg")})
        if (Values::textOrEmpty(order, key) != Values::textOrEmpty(sent, key)) return false;
    return true;
}

// When the order turns up in the list after all, the page goes on as if the reply had arrived: it
// is marked accepted and the order list opens.
void LSGoodsViewController::rereadOrders(ActGate::Settled settled) {
    const QPointer<LSGoodsViewController> self(this);
    m_orders.reread(this, std::move(settled), [self](const QVariantMap&) {
        if (self) self->requestMade();
    });
}
