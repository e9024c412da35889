#pragma once

#include "CardDetailPage.h"

// "卡券详情" of a used or expired card of any kind: the merchant and kind, the value and
// condition, the validity, and when it was used or ran out; no password and no QR code.
//
// Object names for tests: "businessLblOutlet", "userTimeLblOutlet", "userEdTimeLblOutlet",
// "cardStatusLblOutlet", "cardPasswdLblOutlet", "cardMoneyLblOutlet", "cardMsgLblOutlet",
// "mianELable" and those of CardDetailPage (its "logoImage", "isWeakUseLable" and
// "isFeastLable" are this page's logo, weekend and holiday outlets).
class PVKashixiaoViewController final : public CardDetailPage {
    Q_OBJECT
public:
    explicit PVKashixiaoViewController(QObject* parent = nullptr);

    QString nameStr() const { return m_nameStr; }

    QLabel* businessLblOutlet() const { return m_businessLblOutlet; }
    QLabel* userTimeLblOutlet() const { return m_userTimeLblOutlet; }
    QLabel* userEdTimeLblOutlet() const { return m_userEdTimeLblOutlet; }
    QLabel* cardStatusLblOutlet() const { return m_cardStatusLblOutlet; }
    QLabel* cardPasswdLblOutlet() const { return m_cardPasswdLblOutlet; }
    QLabel* cardMoneyLblOutlet() const { return m_cardMoneyLblOutlet; }
    QLabel* cardMsgLblOutlet() const { return m_cardMsgLblOutlet; }
    QLabel* mianELable() const { return m_mianELable; }

protected:
    int buildCard(QWidget* card, int top) override;
    void fillCard(const QVariantMap& card) override;
    bool busyBeforeDeleting() const override { return true; }
    QString deleteBusyStatus() const override { return QString(); }

private:
    QString m_nameStr;
    QPointer<QLabel> m_businessLblOutlet;
    QPointer<QLabel> m_userTimeLblOutlet;
    QPointer<QLabel> m_userEdTimeLblOutlet;
    QPointer<QLabel> m_cardStatusLblOutlet;
    QPointer<QLabel> m_cardPasswdLblOutlet;
    QPointer<QLabel> m_cardMoneyLblOutlet;
    QPointer<QLabel> m_cardMsgLblOutlet;
    QPointer<QLabel> m_mianELable;
};
