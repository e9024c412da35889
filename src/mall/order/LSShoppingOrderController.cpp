#include "LSShoppingOrderController.h"

#include "Mall_orderListViewController.h"

LSShoppingOrderController::LSShoppingOrderController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSShoppingOrderController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    setTitle(kTitle);
}

Mall_orderListViewController* LSShoppingOrderController::mallVC() const {
    return m_mallVC;
}

void LSShoppingOrderController::setMallVC(Mall_orderListViewController* list) {
    m_mallVC = list;
}
