/*
 * Sets up a bottom bar with one cart button and keeps mouse events from reaching the views
 * beneath. Press, move and release are accepted here, and the no-propagation attribute backs this
 * up. The bar takes the screen's width once, at construction.
 */
#include "LSBottomView.h"

#include "mall/order/LSCartButton.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"

#include <QMouseEvent>

namespace {
const int kBottomCartSize = 40;
} // namespace

LSBottomView::LSBottomView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("LSBottomView"));
    resize(Screen::width(), kHeight);
    Layer::of(this)->setBackgroundColor(QColor(255, 255, 255, 128));
    // The touches that begin on the bar stop here instead of going on to the view under it.
    setAttribute(Qt::WA_NoMousePropagation);
    m_buttonCart = new LSCartButton(this);
    m_buttonCart->setObjectName(QStringLiteral("buttonCart"));
    m_buttonCart->setIcon(QIcon(Image::named(QStringLiteral("mall_addCart"))));
    m_buttonCart->setIconSize(QSize(kBottomCartSize - 8, kBottomCartSize - 8));
    // Integer division gives (49 - 40) / 2 = 4, so 4 points stay above the button and 5 below.
    m_buttonCart->setGeometry(15, (kHeight - kBottomCartSize) / 2, kBottomCartSize, kBottomCartSize);
    // The lambda picks the action from the two overloads named buttonCart; the other is the
    // getter.
    connect(m_buttonCart, &QAbstractButton::clicked, this, [this] { buttonCart(m_buttonCart.data()); });
}

LSBottomView* LSBottomView::initWithFrom(QObject* from) {
    Q_UNUSED(from);
    return Nib::load<LSBottomView>(QLatin1String(kNibName));
}

// The hook runs on the fully constructed bar, which is returned without a parent set here.
LSBottomView* LSBottomView::loadFromNib() {
    auto* view = new LSBottomView;
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}

void LSBottomView::buttonCart(QAbstractButton* sender) {
    Q_UNUSED(sender);
}

void LSBottomView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void LSBottomView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void LSBottomView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
