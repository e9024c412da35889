#pragma once

#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;

// The pay sheet: lies over the page that opened it (dimmed, cross-dissolved) and pays one order
// that exists on the server. It shows the amount ("payAmount" in fen), lets the resident choose
// Alipay (chosen at first) or WeChat Pay, asks the mall API server to sign the payment
// ("pay/interface"), hands the signed order to the chosen payment app and shows the result as a
// status message ("支付成功" / "支付失败，请重新支付"). When that message has gone, and on a touch
// on the dimmed background, it closes to the order list of the order's kind (product orders for a
// mall order, service orders else), or calls the opener's closePayVC instead.
//
// One payment at a time: from the pay tap until its result (or until "pay/interface" is refused
// or fails, when the sheet stays open) the channel and pay buttons do nothing and a touch beside
// the panel closes nothing; while the payment app decides, the busy indicator "请稍后..." shows,
// without a cancel. Only the first result of the sheet's own payment counts (a late or repeated
// return of a payment app, or the return of another payment, changes nothing).
//
// Object names for tests: "panelView", "moneyLable", "aplayBtn", "weichatBtn", "surePayBtn".
class payOrderViewController final : public ViewController {
    Q_OBJECT
public:
    static inline const QString kPayInterfacePath = QStringLiteral("pay/interface");
    static inline const QString kPayAlipayPath = QStringLiteral("pay/alipay");
    // The scheme the Alipay app returns to.
    static inline const QString kAlipayScheme = QStringLiteral("taVimo");
    static inline const QString kAlipay = QStringLiteral("alipay");
    static inline const QString kWeChat = QStringLiteral("wechat");
    static inline const QString kPaid = QStringLiteral("支付成功");
    static inline const QString kNotPaid = QStringLiteral("支付失败，请重新支付");
    // The channel buttons' tags: Alipay's is 5.
    static constexpr int kAlipayTag = 5;
    static constexpr int kWeChatTag = 6;

    explicit payOrderViewController(QObject* parent = nullptr);
    ~payOrderViewController() override;

    // The one way to open the sheet: `opener` presents it at once with the order ({"payAmount"
    // in fen, "orderId" for a product order or "id" for a service order}) and whether it is a
    // mall (product) order. An opener that wants a callback sets setClosePayVC() first. An opener
    // that shows a sheet already gets no second one: this sheet deletes itself.
    void showView(ViewController* opener, const QVariantMap& orderMessDic, bool fromMall);
    void setClosePayVC(std::function<void()> closePayVC) { m_closePayVC = std::move(closePayVC); }

    QVariantMap orderMessDic() const { return m_orderMessDic; }
    bool isFromMall() const { return m_isFromMall; }
    ViewController* fatherVC() const { return m_fatherVC; }
    // "alipay" or "wechat".
    QString channelStr() const { return m_channelStr; }
    // A payment runs (from the pay tap until its result).
    bool isPaying() const { return m_paying; }
    QWidget* panelView() const { return m_panel; }
    QLabel* moneyLable() const { return m_moneyLable; }
    QPushButton* aplayBtn() const { return m_aplayBtn; }
    QPushButton* weichatBtn() const { return m_weichatBtn; }
    QPushButton* surePayBtn() const { return m_surePayBtn; }
    // Whether a channel button shows as chosen.
    static bool isChosen(const QPushButton* button);

    // The channel buttons' action: the tag 5 chooses Alipay, any other WeChat Pay.
    void payAction(QPushButton* sender);
    // The pay button's action: signs the payment of the chosen channel.
    void surePayAction();
    // Does nothing (the panel's own touches stop here).
    void waitPP() {}
    // An Alipay payment of a product order through "pay/alipay" {"orderId"}; no control starts it.
    void mallPayAction();

    // The "data" of an accepted "pay/interface" reply for the channel, as the sheet reads it (its
    // own request hands it here): the signed order goes to the chosen payment app.
    void handlePayInterface(const QVariant& data, const QString& channel);
    // Leaves for the order list (or the opener's callback) and dismisses the sheet, once.
    void closeVC();

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serverPayActionWith(const QString& channel);
    void aliPayFoundtionWith(const QString& orderString);
    void wechatPayFoundtionWith(const QVariantMap& payRequest);
    // Posts a signing path with the busy indicator; `signed_` gets the reply's "data" on code 200.
    void postSigning(const QString& path, const QVariantMap& fields,
                     std::function<void(const QVariant& data)> signed_);
    // The signing was refused or failed: the sheet stays and the buttons work again.
    void signingEnded(const QString& error);
    // The payment app has the payment: the busy indicator, without a cancel, until its result.
    void showPaying();
    // A payment app's result: the first one shows its text, and the sheet closes when it has gone.
    void paymentEnded(bool paid);
    void showChannel();
    QString orderId() const;

    QVariantMap m_orderMessDic;
    bool m_isFromMall = false;
    QString m_channelStr = kAlipay;
    bool m_paying = false;
    bool m_ending = false; // the result is shown; the sheet closes when it goes
    bool m_closed = false;
    QMetaObject::Connection m_resultShown;
    std::function<void()> m_closePayVC;
    QPointer<ViewController> m_fatherVC;
    QPointer<QWidget> m_panel;
    QPointer<QLabel> m_moneyLable;
    QPointer<QPushButton> m_aplayBtn;
    QPointer<QPushButton> m_weichatBtn;
    QPointer<QPushButton> m_surePayBtn;
};
