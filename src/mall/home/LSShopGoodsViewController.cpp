#include "LSShopGoodsViewController.h"

#include "account/FEPopupMenuController.h"
#include "account/UserCenterHost.h"
#include "platform/ui/Screen.h"

LSShopGoodsViewController::LSShopGoodsViewController(QObject* parent)
    : LSBaseViewController(parent) {
    setTitle(kTitle);
}

LSShopGoodsViewController::~LSShopGoodsViewController() = default;

void LSShopGoodsViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    const UserCenterHost::TitleBar bar = UserCenterHost::installTabTitleBar(this);
    m_drawer = bar.drawer;
    m_customTitleView = bar.titleView;
    addloadfaildViewWithYPoint(0, 0, Screen::width(), Screen::height(), 0, kNotBuilt, QString());
}

void LSShopGoodsViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    if (m_customTitleView) m_customTitleView->setNeedsDisplay();
}
