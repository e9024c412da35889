/*
 * Attaches its tap recogniser on construction, so no later set-up call is needed; without a
 * callback a tap does nothing.
 */
#include "LSTapImageView.h"

#include "platform/ui/controls/GestureRecognizer.h"

LSTapImageView::LSTapImageView(QWidget* parent)
    : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    new TapGestureRecognizer(this, [this](GestureRecognizer*) { tapAction(); });
}

void LSTapImageView::tapAction() {
    if (m_tapBlock) m_tapBlock();
}
