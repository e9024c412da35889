/*
 * Creates a picture, a tip and a reload button and stacks them as one block of fixed height.
 * layoutParts() derives every position from the view's current size, and runs once on construction
 * and again on each resize, so a page only has to set the frame.
 */
#include "LoadFailView.h"

#include "NibFontRule.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr QSize kFailNibSize(375, 603);
constexpr QSize kFailImageSize(160, 120);
constexpr int kFailTipHeight = 40;
constexpr QSize kFailButtonSize(120, 35);
constexpr int kFailGap = 16;
} // namespace

LoadFailView::LoadFailView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QLatin1String(kNibName));
    Layer::of(this)->setBackgroundColor(Qt::white);

    m_loadFailImageView = new QLabel(this);
    m_loadFailImageView->setObjectName(QStringLiteral("loadFailImageView"));
    m_loadFailImageView->setAlignment(Qt::AlignCenter);
    m_loadFailImageView->setPixmap(Image::named(QStringLiteral("LoadFail_noData")));

    m_loadFailTipLabel = new QLabel(this);
    m_loadFailTipLabel->setObjectName(QStringLiteral("loadFailTipLabel"));
    m_loadFailTipLabel->setAlignment(Qt::AlignCenter);
    m_loadFailTipLabel->setWordWrap(true);
    m_loadFailTipLabel->setFont(Font::systemFontOfSize(14));
    QPalette tipPalette = m_loadFailTipLabel->palette();
    tipPalette.setColor(QPalette::WindowText, QColor(153, 153, 153));
    m_loadFailTipLabel->setPalette(tipPalette);

    m_reloadBtn = new QPushButton(QStringLiteral("重新加载"), this);
    m_reloadBtn->setObjectName(QStringLiteral("reloadBtn"));
    m_reloadBtn->setFont(Font::systemFontOfSize(15));
    // Pressing the button leaves the keyboard focus where it was.
    m_reloadBtn->setFocusPolicy(Qt::NoFocus);

    // The parts are created first because layoutParts() places them without null checks. It is
    // called directly since a hidden widget gets its resize event only when shown.
    setGeometry(QRect(QPoint(0, 0), kFailNibSize));
    layoutParts();
}

LoadFailView* LoadFailView::loadFromNib(QObject*) {
    auto* view = new LoadFailView;
    NibFontRule::apply(view);
    return view;
}

void LoadFailView::layoutParts() {
    // Picture, tip and button stacked in the middle, a little above the centre.
    const int blockHeight =
        kFailImageSize.height() + kFailGap + kFailTipHeight + kFailGap + kFailButtonSize.height();
    // The block is 120 + 16 + 40 + 16 + 35 = 227 high. At height 603 that gives 188 - 50 = 138; at
    // height 240 it would be 6 - 20 = -14, so the block starts at 0 and the picture's top stays
    // visible.
    const int top = qMax(0, (height() - blockHeight) / 2 - height() / 12);
    m_loadFailImageView->setGeometry((width() - kFailImageSize.width()) / 2, top, kFailImageSize.width(),
                                     kFailImageSize.height());
    const int tipTop = top + kFailImageSize.height() + kFailGap;
    // Below a width of 40 the two 20-point margins leave nothing, and the tip gets width 0 rather
    // than a negative one.
    m_loadFailTipLabel->setGeometry(20, tipTop, qMax(0, width() - 40), kFailTipHeight);
    m_reloadBtn->setGeometry((width() - kFailButtonSize.width()) / 2, tipTop + kFailTipHeight + kFailGap,
                             kFailButtonSize.width(), kFailButtonSize.height());
}

void LoadFailView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}
