/*
 * Accepts each mouse press, so that it does not pass to the parent, then runs the callback if
 * there is one.
 */
#include "platform/ui/views/TapView.h"

#include <QMouseEvent>

TapView::TapView(std::function<void()> tapped, QWidget* parent)
    : QWidget(parent)
    , m_tapped(std::move(tapped)) {}

void TapView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (m_tapped) m_tapped();
}
