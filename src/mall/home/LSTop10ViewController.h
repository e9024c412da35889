#pragma once

#include "mall/order/CartListPage.h"
#include "shell/LSBaseViewController.h"

// The top sellers, opened from the mall home's tile. Not built yet: the page tells the resident so
// ("notBuiltLabel"). A product list with a cart bar: it keeps the cart's line summaries that the
// cart hands back (ReflushMallData) for its rows.
class LSTop10ViewController final : public LSBaseViewController, public CartListPage {
    Q_OBJECT
public:
    explicit LSTop10ViewController(QObject* parent = nullptr);

    void ReflushMallData(const QVariantList& summaries) override { m_cartSummaries = summaries; }
    QVariantList cartSummaries() const { return m_cartSummaries; }

protected:
    void viewDidLoad() override;

private:
    QVariantList m_cartSummaries;
};
