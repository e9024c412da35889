// The payment signing reply ("pay/interface") as the pay sheet reads it: the signed order string
// for Alipay ("sign" for a service order, "sign2"."payOrderUrl" for a product order) or the WeChat
// pay request ("data" itself, or its "result"), handed to the payment app. The first byte chooses
// the channel (bit 0: WeChat Pay) and the kind of order (bit 1: a product order); the rest is the
// body, whose "data" the sheet reads when the code is 200. Whatever the body, nothing crashes,
// each payment app is handed at most the one payment, and a signing reply alone never reads as a
// payment made.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/order/payOrderViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/WeChatLink.h"
#include "platform/ui/controls/ProgressHUD.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
constexpr char kWeChatBit = 1;
constexpr char kProductBit = 2;

const QString kOrderString = QStringLiteral(
    "app_id=\"2021000000000001\"&out_trade_no=\"PAY1\"&order_id=\"P1\"&subject=\"栖木花园 订单\"&"
    "total_amount=\"19.99\"&sign=\"c2lnbmVk\"");

QVariantMap payRequest(const QVariant& timestamp) {
    return {{QStringLiteral("prepayid"), QStringLiteral("wx20261130PAY1")},
            {QStringLiteral("noncestr"), QStringLiteral("5K8264ILTKCH16CQ")},
            {QStringLiteral("timestamp"), timestamp},
            {QStringLiteral("sign"), QStringLiteral("C380BEC2BFD727A4B6845133519F3AD6")}};
}

QByteArray input(char choice, const QByteArray& body) {
    return choice + body;
}
} // namespace

NW_FUZZ_SEEDS {
    using MallReplies::envelope;
    return {input(0, envelope(QVariantMap{{QStringLiteral("sign"), kOrderString}})),
            input(kProductBit,
                  envelope(QVariantMap{{QStringLiteral("sign2"),
                                        QVariantMap{{QStringLiteral("payOrderUrl"), kOrderString}}}})),
            input(kWeChatBit, envelope(payRequest(QStringLiteral("1764464400")))),
            input(kWeChatBit | kProductBit,
                  envelope(QVariantMap{{QStringLiteral("result"), payRequest(1764464400)}})),
            input(kWeChatBit, envelope(payRequest(-1e300))),
            input(kProductBit,
                  envelope(QVariantMap{{QStringLiteral("sign2"), QStringLiteral("not a dictionary")}})),
            input(0, MallReplies::refusal(300, QStringLiteral("该订单无需支付")))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray all = Fuzz::bytes(data, size);
    const bool weChat = all.at(0) & kWeChatBit;
    const bool product = all.at(0) & kProductBit;
    // The sheet reads the data of an accepted reply only: any other reaches nothing of the app.
    const std::optional<QVariantMap> reply = Fuzz::successReply(all.mid(1));
    if (!reply) return 0;
    Fuzz::freshState();
    MallReplies::setUp();
    WeChatLink::shared()->registerApp(QStringLiteral("wx5f2c0a7d1e9b3c4a"), QStringLiteral("nestwick"));

    ViewController opener;
    opener.loadViewIfNeeded();
    const QPointer<payOrderViewController> sheet = new payOrderViewController;
    sheet->showView(&opener,
                    {{QStringLiteral("payAmount"), 1999},
                     {product ? QStringLiteral("orderId") : QStringLiteral("id"), QStringLiteral("P1")}},
                    product);
    sheet->handlePayInterface(reply->value(ReplyEnvelope::Data),
                              weChat ? payOrderViewController::kWeChat : payOrderViewController::kAlipay);
    QCoreApplication::processEvents();

    FUZZ_CHECK(AlipayClient::shared()->payments().size() == (weChat ? 0 : 1));
    FUZZ_CHECK(WeChatLink::shared()->payRequests().size() <= (weChat ? 1 : 0));
    FUZZ_CHECK(ProgressHUD::status() != payOrderViewController::kPaid);
    opener.dismissViewControllerAnimated(false);
    delete sheet.data();
    MallReplies::endRequests();
    return 0;
}
