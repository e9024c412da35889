#pragma once

#include "CardDetailPage.h"

// "卡券详情" of a valid full-reduction card, discount card or cash voucher: the merchant and kind,
// the value and condition, the validity with the expiry tag the list worked out, the password as
// text and as a QR code.
//
// Object names for tests: "shangJiaLable", "kaquanMimmLable", "mianELable", "xianZhiLable",
// "timeLable", "gouQiTime", "QRCodeImageView" and those of CardDetailPage.
class PVKaXiangViewController final : public CardDetailPage {
    Q_OBJECT
public:
    explicit PVKaXiangViewController(QObject* parent = nullptr);

    void setQixStr(const QString& tag) { m_qixStr = tag; }
    QString qixStr() const { return m_qixStr; }
    QString nameStr() const { return m_nameStr; }

    QLabel* shangJiaLable() const { return m_shangJiaLable; }
    QLabel* kaquanMimmLable() const { return m_kaquanMimmLable; }
    QLabel* mianELable() const { return m_mianELable; }
    QLabel* xianZhiLable() const { return m_xianZhiLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QLabel* gouQiTime() const { return m_gouQiTime; }
    QLabel* QRCodeImageView() const { return m_QRCodeImageView; }

protected:
    int buildCard(QWidget* card, int top) override;
    void fillCard(const QVariantMap& card) override;
    std::pair<QString, QString> feastTexts() const override;

private:
    QString m_qixStr;
    QString m_nameStr;
    QPointer<QLabel> m_shangJiaLable;
    QPointer<QLabel> m_kaquanMimmLable;
    QPointer<QLabel> m_mianELable;
    QPointer<QLabel> m_xianZhiLable;
    QPointer<QLabel> m_timeLable;
    QPointer<QLabel> m_gouQiTime;
    QPointer<QLabel> m_QRCodeImageView;
};
