#pragma once

#include "mall/order/LSCartButton.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;

// A half-transparent bottom bar (white at 0.5) holding the mall's cart button, from the nib
// "LSBottomView". It takes every touch that begins on it: nothing under it hears of one.
//
// Object names for tests: "LSBottomView", "buttonCart".
class LSBottomView final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSBottomView";
    static constexpr int kHeight = 49;

    explicit LSBottomView(QWidget* parent = nullptr);
    // The bar from its nib; the argument is not read.
    static LSBottomView* initWithFrom(QObject* from);
    // The nib's bar (registered as the nib "LSBottomView").
    static LSBottomView* loadFromNib();

    LSCartButton* buttonCart() const { return m_buttonCart; }
    // The nib's action of the cart button: nothing (the button opens the cart itself).
    void buttonCart(QAbstractButton* sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<LSCartButton> m_buttonCart;
};
