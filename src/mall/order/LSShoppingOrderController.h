#pragma once

#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

class Mall_orderListViewController;

// "订单详情" of one product order, so far only its title and what the order list hands it:
// `orderId`, `infoDic` (a copy of the listed order), the two flags the list decides
// (`shouldShowCommentBtn`, `shouldShowPayAndCancelBtn`) and `mallVC`, the list that opened it.
class LSShoppingOrderController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("订单详情");

    explicit LSShoppingOrderController(QObject* parent = nullptr);

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& orderId) { m_orderId = orderId; }
    QVariantMap infoDic() const { return m_infoDic; }
    void setInfoDic(const QVariantMap& infoDic) { m_infoDic = infoDic; }
    bool shouldShowCommentBtn() const { return m_shouldShowCommentBtn; }
    void setShouldShowCommentBtn(bool shows) { m_shouldShowCommentBtn = shows; }
    bool shouldShowPayAndCancelBtn() const { return m_shouldShowPayAndCancelBtn; }
    void setShouldShowPayAndCancelBtn(bool shows) { m_shouldShowPayAndCancelBtn = shows; }
    Mall_orderListViewController* mallVC() const;
    void setMallVC(Mall_orderListViewController* list);

protected:
    void viewDidLoad() override;

private:
    QString m_orderId;
    QVariantMap m_infoDic;
    bool m_shouldShowCommentBtn = false;
    bool m_shouldShowPayAndCancelBtn = false;
    QPointer<Mall_orderListViewController> m_mallVC;
};
