#pragma once

#include "shell/PVBaseViewController.h"

// A gift card's detail, opened from the my-cards page with the card's expiry tag
// (or a null text) and its id. It stands in for its page, which is not built yet, and says so.
class PVLKSXViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("礼品券详情");

    explicit PVLKSXViewController(QObject* parent = nullptr);

    void setQixTime(const QString& tag) { m_qixTime = tag; }
    void setCardCidStr(const QString& cid) { m_cardCidStr = cid; }
    QString qixTime() const { return m_qixTime; }
    QString cardCidStr() const { return m_cardCidStr; }

protected:
    void viewDidLoad() override;

private:
    QString m_qixTime;
    QString m_cardCidStr;
};
