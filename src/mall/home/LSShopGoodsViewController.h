#pragma once

#include "account/FEPopupMenuController.h"
#include "shell/LSBaseViewController.h"
#include "shell/PVCustomTitleView.h"

#include <QPointer>

// The mall tab's root page ("LSShopGoodsViewController" of "Main"). The mall's home is not built
// yet: under its title bar (PVCustomTitleView, with the user-centre drawer, which a drag from the
// left edge opens too) the page says so.
class LSShopGoodsViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("商城");
    static inline const QString kNotBuilt = QStringLiteral("商城即将上线，敬请期待");

    explicit LSShopGoodsViewController(QObject* parent = nullptr);
    ~LSShopGoodsViewController() override;

    FEPopupMenuController* drawer() const { return m_drawer; }
    PVCustomTitleView* customTitleView() const { return m_customTitleView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<FEPopupMenuController> m_drawer;
    QPointer<PVCustomTitleView> m_customTitleView;
};
