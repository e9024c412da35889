#pragma once

#include "shell/PVBaseViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QLabel;

// "退款状态": the refund of one order on a track of three steps (asked, in hand, refunded), the
// refund amount, the account the money goes back to and, for a rejected refund, the rejection and
// its reason. It reads the refund once when its view loads: a product order's
// ("common/order/view/refund", the first record of "data") or a standard service order's
// ("ci/service/refund/view", "data" itself). Opened by the refund request page
// (`isFromReasonVC`), its back button returns past that page to the order list or order detail
// below it.
//
// Object names for tests: "moneyLabel", "describeLabel", "refuseView", "upArrowImageView",
// "refuseReasonLabel"; per step n (1 to 3) "locationImageView<n>", "walletImageView<n>",
// "statusLabel<n>", "timeLabel<n>"; the lines "lineLabel1" and "lineLabel2". A marker or icon
// carries the name of its picture in the property "imageName" and its inset in "imageInset".
class Mall_refundStatusViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("退款状态");
    static inline const QString kProductPath = QStringLiteral("common/order/view/refund");
    static inline const QString kServicePath = QStringLiteral("ci/service/refund/view");
    static inline const QString kRejected = QStringLiteral("退款驳回");
    static constexpr int kSteps = 3;
    static constexpr double kCurrentInset = 1.5;
    static inline const QColor kGold = QColor::fromRgbF(1, 0.753f, 0);
    static inline const QColor kRed = QColor::fromRgbF(1, 0.384f, 0.337f);

    // The step a refund reached (0: none) and whether it was rejected.
    struct Progress {
        int step = 0;
        bool refused = false;
    };
    // A product refund's "status" text, a service refund's "refundStatus" (missing counts as 0).
    static Progress productProgress(const QVariant& status);
    static Progress serviceProgress(const QVariant& refundStatus);
    // What a step's time label shows of a time field: the eleven characters from position 5
    // ("MM-dd HH:mm" of "yyyy-MM-dd HH:mm:ss"), what there is of them, or "" for none.
    static QString stepTime(const QVariant& time);
    // "共：%0.2f元" of an amount in fen, cut to whole fen first.
    static QString moneyText(const QVariant& fen);
    // "微信" for "wechat", "支付宝" for "alipay", else "".
    static QString channelName(const QVariant& payChannel);

    explicit Mall_refundStatusViewController(QObject* parent = nullptr);

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& orderId) { m_orderId = orderId; }
    bool isFromMall() const { return m_isFromMall; }
    void setIsFromMall(bool isFromMall) { m_isFromMall = isFromMall; }
    bool isFromReasonVC() const { return m_isFromReasonVC; }
    void setIsFromReasonVC(bool fromReason) { m_isFromReasonVC = fromReason; }
    // The refund record as loaded (empty until one is shown).
    QVariantMap data() const { return m_data; }

    void loadRefundStatusInfoWithOrderId(const QString& orderId);
    void serviceRefundStatusInfoWithOrderId(const QString& orderId);
    void setUpViewWithInfo(const QVariantMap& info);
    void serviceSetUpViewWithInfo(const QVariantMap& info);
    void changeViewStytle(int step, bool refuse);
    void dealTimeLabelShow(const QVariant& time, QLabel* label);
    // Back to the order list or detail below the refund request page, else one page back.
    void back(QAbstractButton* sender) override;

    QLabel* moneyLabel() const { return m_moneyLabel; }
    QLabel* describeLabel() const { return m_describeLabel; }
    QWidget* refuseView() const { return m_refuseView; }
    QWidget* upArrowImageView() const { return m_upArrowImageView; }
    QLabel* refuseReasonLabel() const { return m_refuseReasonLabel; }
    QList<QWidget*> locationImageViewArry() const { return m_locationImageViewArry; }
    QList<QWidget*> walletImageViewArry() const { return m_walletImageViewArry; }
    QList<QWidget*> lineLabelArry() const { return m_lineLabelArry; }
    QList<QLabel*> statusLabelArry() const { return m_statusLabelArry; }
    QList<QLabel*> timeLabelArry() const { return m_timeLabelArry; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void load(const QString& path);
    void loaded(const QVariant& data);
    // Shows the record: the progress, the times by step, the amount, the channel, the reason.
    void showRecord(const QVariantMap& info, Progress progress, const QStringList& timeKeys,
                    const QString& amountKey, const QString& reasonKey);

    QString m_orderId;
    bool m_isFromMall = false;
    bool m_isFromReasonVC = false;
    QVariantMap m_data;

    QPointer<QLabel> m_moneyLabel;
    QPointer<QLabel> m_describeLabel;
    QPointer<QWidget> m_refuseView;
    QPointer<QWidget> m_upArrowImageView;
    QPointer<QLabel> m_refuseReasonLabel;
    QList<QWidget*> m_locationImageViewArry;
    QList<QWidget*> m_walletImageViewArry;
    QList<QWidget*> m_lineLabelArry;
    QList<QLabel*> m_statusLabelArry;
    QList<QLabel*> m_timeLabelArry;
};
