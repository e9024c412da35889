#pragma once

#include "shell/PVBaseViewController.h"

// A card's detail (every kind but a gift card), opened from the my-cards page with the card's expiry tag
// (or a null text) and its id. It stands in for its page, which is not built yet, and says so.
class PVKaXiangViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("卡券详情");

    explicit PVKaXiangViewController(QObject* parent = nullptr);

    void setQixStr(const QString& tag) { m_qixStr = tag; }
    void setCardCidStr(const QString& cid) { m_cardCidStr = cid; }
    QString qixStr() const { return m_qixStr; }
    QString cardCidStr() const { return m_cardCidStr; }

protected:
    void viewDidLoad() override;

private:
    QString m_qixStr;
    QString m_cardCidStr;
};
