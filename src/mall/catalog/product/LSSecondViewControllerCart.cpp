// The cart side of the product list: its operations hand over to the lists' shared cart bar.
#include "LSSecondViewController.h"

// Redraws the table from m_mArray and leaves the cart bar alone, unlike the operations below.
void LSSecondViewController::showCartRows() {
    reloadTableView(m_mArray);
}

// m_cartBar is used without a null test here and in the later operations that go through it, so it
// must be set before the first of them runs.
void LSSecondViewController::ReflushMallData(const QVariantList& lines) {
    m_cartBar->ReflushMallData(lines);
}

// Called on ListCartBar by its qualified name and not through m_cartBar, so this operation does
// not depend on that pointer.
void LSSecondViewController::updateShoppingCartNum(qint64 n, bool isRepeatNum) {
    ListCartBar::updateShoppingCartNum(n, isRepeatNum);
}

void LSSecondViewController::ShoppingListAndShoppingCartData(const QVariantList& products) {
    m_cartBar->ShoppingListAndShoppingCartData(products);
}

void LSSecondViewController::calculateFreight(Money total) {
    m_cartBar->calculateFreight(total);
}

void LSSecondViewController::getFreightWithVillageId(const QString& villageId) {
    m_cartBar->getFreightWithVillageId(villageId);
}

void LSSecondViewController::clickAddToCart(QPushButton* button) {
    m_cartBar->clickAddToCart(button);
}

void LSSecondViewController::clickOneAddToCart(QPushButton* button) {
    m_cartBar->clickOneAddToCart(button);
}

void LSSecondViewController::clickOneSubToCart(QPushButton* button) {
    m_cartBar->clickOneSubToCart(button);
}

void LSSecondViewController::choosedBtnChick() {
    m_cartBar->choosedBtnChick();
}
