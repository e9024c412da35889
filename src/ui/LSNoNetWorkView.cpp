/*
 * Builds a placeholder from a picture, a tip and a button, and gives the whole view up when the
 * button is clicked. initWithBolck() builds on loadFromNib(), which applies the font rule once the
 * constructor has made the parts. click() detaches the view, runs the stored callback and then
 * deletes the view unless it has a parent again. No layout manager is used: layoutParts() places
 * the parts at construction and after each resize.
 */
#include "LSNoNetWorkView.h"

#include "Bootstrap.h"
#include "NibFontRule.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr QSize kNibSize(375, 603);
constexpr QSize kImageSize(140, 110);
constexpr int kTipHeight = 40;
constexpr QSize kButtonSize(120, 36);
constexpr int kGap = 18;
} // namespace

LSNoNetWorkView::LSNoNetWorkView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QLatin1String(kNibName));

    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("noNetWorkImageView"));
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageView->setPixmap(Image::named(QStringLiteral("LSNoNetWork")));

    m_tipLabel = new QLabel(QStringLiteral("网络不给力，请检查网络设置"), this);
    m_tipLabel->setObjectName(QStringLiteral("noNetWorkTipLabel"));
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);
    m_tipLabel->setFont(Font::systemFontOfSize(15));
    QPalette tipPalette = m_tipLabel->palette();
    tipPalette.setColor(QPalette::WindowText, QColor(153, 153, 153));
    m_tipLabel->setPalette(tipPalette);

    m_reloadBtn = new QPushButton(QStringLiteral("重新加载"), this);
    m_reloadBtn->setObjectName(QStringLiteral("reloadBtn"));
    m_reloadBtn->setFont(Font::systemFontOfSize(15));
    m_reloadBtn->setFocusPolicy(Qt::NoFocus);
    QPalette buttonPalette = m_reloadBtn->palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(102, 102, 102));
    m_reloadBtn->setPalette(buttonPalette);
    m_reloadBtn->resize(kButtonSize);
    Bootstrap::addDefaultStyleWithHighlighted(m_reloadBtn, true, kButtonSize.height() / 2.0,
                                              QColor(204, 204, 204));
    connect(m_reloadBtn, &QPushButton::clicked, this, &LSNoNetWorkView::click);

    setGeometry(QRect(QPoint(0, 0), kNibSize));
    // Called here as well, because a widget not yet shown gets its resize event only when it is
    // shown.
    layoutParts();
}

LSNoNetWorkView* LSNoNetWorkView::loadFromNib(QObject*) {
    auto* view = new LSNoNetWorkView;
    NibFontRule::apply(view);
    return view;
}

LSNoNetWorkView* LSNoNetWorkView::initWithBolck(std::function<void()> callback) {
    LSNoNetWorkView* view = loadFromNib();
    Layer::of(view)->setBackgroundColor(QColor(240, 239, 245));
    view->m_slider = std::move(callback);
    return view;
}

void LSNoNetWorkView::click() {
    hide();
    setParent(nullptr);
    // Becomes null if the callback deletes the view, so the check after the call touches no freed
    // memory.
    QPointer<LSNoNetWorkView> self(this);
    const std::function<void()> callback = m_slider; // the callback may delete the view
    if (callback) callback();
    // Deletion waits for the event loop, as the button, a child of this view, may still be
    // delivering its clicked signal.
    if (self && !self->parentWidget()) self->deleteLater();
}

void LSNoNetWorkView::layoutParts() {
    const int blockHeight = kImageSize.height() + kGap + kTipHeight + kGap + kButtonSize.height();
    // The block sits a twelfth of the height above the middle, but never starts above the view's
    // top. At height 603 the block is 222 high: 190 - 50 puts the picture at 140, the tip at 268
    // and the button at 326.
    const int top = qMax(0, (height() - blockHeight) / 2 - height() / 12);
    m_imageView->setGeometry((width() - kImageSize.width()) / 2, top, kImageSize.width(),
                             kImageSize.height());
    const int tipTop = top + kImageSize.height() + kGap;
    m_tipLabel->setGeometry(20, tipTop, qMax(0, width() - 40), kTipHeight);
    m_reloadBtn->setGeometry((width() - kButtonSize.width()) / 2, tipTop + kTipHeight + kGap,
                             kButtonSize.width(), kButtonSize.height());
}

void LSNoNetWorkView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}
