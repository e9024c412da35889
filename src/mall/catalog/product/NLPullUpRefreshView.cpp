/*
 * Lays out a page strip made of a small picture and a bold title, centred as one block, with a
 * hidden spinner on the strip's middle. The constructor makes the three children and places them
 * once, and each resize places them again, so a new width keeps the block centred.
 */
#include "NLPullUpRefreshView.h"

#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"

#include <QLabel>

namespace {
const int kArrowSize = 12;
const int kArrowGap = 17; // from the picture's left edge to the text's
const int kSpinnerSize = 20;
} // namespace

NLPullUpRefreshView::NLPullUpRefreshView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_refreshLabel(new QLabel(kTitle, this))
    , m_refreshArrow(new QLabel(this))
    , m_refreshSpinner(new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, this)) {
    m_refreshLabel->setObjectName(QStringLiteral("refreshLabel"));
    QFont font = Font::systemFontOfSize(14);
    font.setBold(true);
    m_refreshLabel->setFont(font);
    m_refreshLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    m_refreshLabel->setAlignment(Qt::AlignCenter);
    m_refreshArrow->setObjectName(QStringLiteral("refreshArrow"));
    m_refreshArrow->setScaledContents(true);
    m_refreshArrow->setPixmap(Image::named(kArrowImage));
    m_refreshSpinner->setObjectName(QStringLiteral("refreshSpinner"));
    m_refreshSpinner->hide();
    // A widget not yet shown gets its resize event only when it is about to show, so the children
    // are placed directly as well.
    setGeometry(frame);
    layoutContent();
}

void NLPullUpRefreshView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void NLPullUpRefreshView::layoutContent() {
    const QSize text = m_refreshLabel->sizeHint();
    // The block is the text plus 17 for the picture and its gap: in a width of 320, a text of 126
    // gives x = (320 - 143) / 2 = 88, with the text at 105.
    const int x = (width() - (text.width() + kArrowGap)) / 2;
    m_refreshArrow->setGeometry(x, 14, kArrowSize, kArrowSize);
    m_refreshLabel->setGeometry(x + kArrowGap, (kHeight - text.height()) / 2, text.width(), text.height());
    m_refreshSpinner->setGeometry((width() - kSpinnerSize) / 2, 10, kSpinnerSize, kSpinnerSize);
}
