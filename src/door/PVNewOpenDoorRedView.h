#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPushButton;

// The red-packet card: a red card with the title logo and the close button over a white bottom
// part that holds the coupon part (135 points) above the cash part (125 points); a part not won
// collapses to 0. It comes from the nib "PVNewOpenDoorRedView" (registerDoorScenes) and is filled
// by showOpenRedView() from the open reply's red-packet record {"card", "cash"}.
//
// Coupon kinds ("type"): "_card_disc" 打折券 (the discount, "8折", "8.5折", "10.0折"), "_card_redu"
// 满减券 and "_card_gold" 代金券 (the amount, "￥5"), each with its limit line ("无使用限制" or
// "满50可用"); "_card_pres" 礼品券 shows the gift ("可兑换鲜花1束") in place of value and limit. A
// coupon of another kind shows no kind, value, limit or background: nothing it did not win.
//
// The close button posts "closeOpenDoorRed"; the button over the coupon (pushWebVC) is wired by
// the page that shows the card. urlStr() is the link of the coupon shown last.
//
// Object names: the outlets' names ("prefrenceMoneyLblOutlet", "redMoneyLblOutlet", ...).
class PVNewOpenDoorRedView final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kNibName = "PVNewOpenDoorRedView";
    static constexpr int kFullHeight = 451;
    static constexpr int kCouponHeight = 135;
    static constexpr int kCashHeight = 125;

    // The nib's view (what Nib::load gives for kNibName).
    static PVNewOpenDoorRedView* loadFromNib();

    // Fills the card from the record; answers the content height (451, 326, 316 or 191).
    qreal showOpenRedView(const QVariantMap& record);
    // The close button's action: posts "closeOpenDoorRed".
    void closeOpenRedBtnListern();

    QString urlStr() const { return m_urlStr; }
    QPushButton* pushWebVC() const { return m_pushWebVC; }
    // The layout constants the coupon kind sets.
    int prefrenceRedViewHeight() const { return m_prefrenceRedViewHeight; }
    int moneyRedViewHeight() const { return m_moneyRedViewHeight; }
    int prefrenceTypeLocation() const { return m_prefrenceTypeLocation; }
    int prefrenceTimeButtomLocation() const { return m_prefrenceTimeButtomLocation; }
    int prefrenceBusinessLblLeadLocation() const { return m_prefrenceBusinessLblLeadLocation; }
    // The coupon's background picture's name ("" when none).
    QString prefrenceBackgroundName() const { return m_backgroundName; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PVNewOpenDoorRedView();
    void build();
    void layoutCard();
    void fillCoupon(const QVariantMap& card);
    void fillCash(const QVariantMap& cash);
    void applyKind(const QString& type, const QVariantMap& card, const QString& limit);

    QString m_urlStr;
    QString m_backgroundName;
    int m_prefrenceRedViewHeight = kCouponHeight;
    int m_moneyRedViewHeight = kCashHeight;
    int m_prefrenceTypeLocation = 2;
    int m_prefrenceTimeButtomLocation = 8;
    int m_prefrenceBusinessLblLeadLocation = 15;

    QPointer<QWidget> m_redContentViewOutlet;
    QPointer<QWidget> m_downViewOutlet;
    QPointer<QLabel> m_titleViewLogoImgOutlet;
    QPointer<QPushButton> m_closeOpenRedBtnOutlet;
    QPointer<QWidget> m_prefrenceRedViewOutlet;
    QPointer<QLabel> m_prefrenceRedViewBgImgOutlet;
    QPointer<QWidget> m_prefrenceTypeViewOutlet;
    QPointer<QLabel> m_prefrenceTypeLblOutlet;
    QPointer<QLabel> m_prefrenceMoneyLblOutlet;
    QPointer<QWidget> m_priceViewOutlet;
    QPointer<QLabel> m_prefrenceLimitLblOutlet;
    QPointer<QLabel> m_prefrenceRedViewBusinessNameLblOutlet;
    QPointer<QLabel> m_prefrenceRedBusinessLogoImg;
    QPointer<QLabel> m_prefrenceBusinessLblOutlet;
    QPointer<QLabel> m_prefrenceMsgLblOutlet;
    QPointer<QLabel> m_prefrenceTimeLblOutlet;
    QPointer<QLabel> m_prefrenceGiftImgOutlet;
    QPointer<QLabel> m_prefrenceGiftMsgLblOutlet;
    QPointer<QPushButton> m_pushWebVC;
    QPointer<QWidget> m_moneyRedViewOutlet;
    QPointer<QLabel> m_moneyRedViewLineImgOutlet;
    QPointer<QLabel> m_redMoneyLblOutlet;
    QPointer<QLabel> m_tavimoBlessLblOutlet;
    QPointer<QLabel> m_rebUserAddressLblOutlet;
};
