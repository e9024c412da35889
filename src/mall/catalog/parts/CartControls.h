#pragma once

#include <QVariantMap>

class QLabel;
class QPushButton;
class QWidget;

// The cart controls of a product row (the product lists' row, the recommended-goods row): for a
// product of several kinds ("isSingle" "N") the choose button with the cart count, for any other
// the plus button, and minus with the count while the product is in the cart ("productMallNum" at
// least 1). A product not yet in the cart shows only its choose or plus button. The page that
// owns the list wires the buttons.
struct CartControls {
    QWidget* moreAddToShopCallView = nullptr;
    QPushButton* moreAddBtn = nullptr;
    QLabel* moreShopCallLbl = nullptr;
    QWidget* oneAddShopCallView = nullptr;
    QPushButton* oneSubShopCallBtnImg = nullptr; // the minus picture, under the minus button
    QPushButton* oneSubShopCallBtn = nullptr;
    QLabel* oneShopCallLbl = nullptr;
    QPushButton* oneAddShopCallBtn = nullptr;

    static constexpr int kWidth = 100;
    static constexpr int kHeight = 30;

    // The two groups (each kWidth × kHeight, for the caller to place), in `parent`, with the parts'
    // names as object names.
    static CartControls build(QWidget* parent);
    // Every group's visibility and count set anew, so a reused row keeps nothing of its earlier
    // record.
    void show(const QVariantMap& record) const;
};
