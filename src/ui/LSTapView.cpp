/*
 * Routes taps on the tile's contents to one recogniser and from there to the callback.
 */
#include "LSTapView.h"

#include "platform/ui/controls/GestureRecognizer.h"

LSTapView::LSTapView(QWidget* parent)
    : QWidget(parent) {}

void LSTapView::awakeFromNib() {
    // Direct children are enough: Qt passes over a mouse-transparent widget together with its
    // descendants.
    for (QWidget* subview : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        subview->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!m_tap) m_tap = new TapGestureRecognizer(this, [this](GestureRecognizer*) { tapAction(); });
}

void LSTapView::tapAction() {
    if (m_tapBlock) m_tapBlock();
}
