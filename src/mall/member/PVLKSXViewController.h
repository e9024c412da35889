#pragma once

#include "CardDetailPage.h"

// "卡券详情" of a valid gift card: the merchant and the gift, its name, quantity and picture, the
// condition, the validity with the expiry tag the list worked out, the password as text and as a
// QR code.
//
// Object names for tests: "shangjiaLable", "kaPassLable", "LiNameLable", "liNumLblOutlet",
// "liPinImage", "quanXianLable", "qiXianLable", "guoQiTime", "QRCodeImageView" and those of
// CardDetailPage.
class PVLKSXViewController final : public CardDetailPage {
    Q_OBJECT
public:
    explicit PVLKSXViewController(QObject* parent = nullptr);

    void setQixTime(const QString& tag) { m_qixTime = tag; }
    QString qixTime() const { return m_qixTime; }

    QLabel* shangjiaLable() const { return m_shangjiaLable; }
    QLabel* kaPassLable() const { return m_kaPassLable; }
    QLabel* LiNameLable() const { return m_LiNameLable; }
    QLabel* liNumLblOutlet() const { return m_liNumLblOutlet; }
    QLabel* liPinImage() const { return m_liPinImage; }
    QLabel* quanXianLable() const { return m_quanXianLable; }
    QLabel* qiXianLable() const { return m_qiXianLable; }
    QLabel* guoQiTime() const { return m_guoQiTime; }
    QLabel* QRCodeImageView() const { return m_QRCodeImageView; }

protected:
    int buildCard(QWidget* card, int top) override;
    void fillCard(const QVariantMap& card) override;

private:
    QString m_qixTime;
    QPointer<QLabel> m_shangjiaLable;
    QPointer<QLabel> m_kaPassLable;
    QPointer<QLabel> m_LiNameLable;
    QPointer<QLabel> m_liNumLblOutlet;
    QPointer<QLabel> m_liPinImage;
    QPointer<QLabel> m_quanXianLable;
    QPointer<QLabel> m_qiXianLable;
    QPointer<QLabel> m_guoQiTime;
    QPointer<QLabel> m_QRCodeImageView;
};
