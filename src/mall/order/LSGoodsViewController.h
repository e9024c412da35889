#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>

// "定制服务": a resident's custom service request to a life-service merchant. So far it keeps the
// merchant its opener hands over and the title, and tells the resident that the page is not there
// yet ("notBuiltLabel").
class LSGoodsViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("定制服务");

    explicit LSGoodsViewController(QObject* parent = nullptr);

    QString merchantId() const { return m_merchantId; }
    void setMerchantId(const QString& merchantId) { m_merchantId = merchantId; }
    // The page's title; "定制服务" when none is given.
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& titleStr) { m_titleStr = titleStr; }

protected:
    void viewDidLoad() override;

private:
    QString m_merchantId;
    QString m_titleStr;
};
