/*
 * Builds the rating form from child widgets placed by hand, without a Qt layout. The constructor
 * makes the children, and layoutViews puts them in fixed rows that only stretch in width; the
 * factory runs it a second time once the frame is known. The one behaviour kept here is the
 * placeholder, which follows the text box through textViewDidChange. Presses on the stars and the
 * submit button are left to the owner, who reaches the buttons through the accessors and connects
 * them.
 */
#include "Mall_SubmitCommentFooterView.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Tag.h"
#include "ui/Bootstrap.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kFooterMargin = 15;
constexpr int kStarSize = 30;
const QColor kCaptionInk = QColor::fromRgbF(0.204f, 0.204f, 0.204f);
const QColor kSubmitOrange(255, 153, 0);

QLabel* captionLabel(QWidget* parent, const QString& text, qreal size, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setFont(Font::systemFontOfSize(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
} // namespace

// The constructor has already laid the children out, but for the widget's default size; the second
// layoutViews call fits them to the frame. With no parent given, the caller has to hand the footer
// to an owner.
Mall_SubmitCommentFooterView* Mall_SubmitCommentFooterView::initFromNibWithFram(const QRect& frame,
                                                                                QWidget* parent) {
    auto* footer = new Mall_SubmitCommentFooterView(parent);
    footer->setGeometry(frame);
    footer->layoutViews();
    return footer;
}

Mall_SubmitCommentFooterView::Mall_SubmitCommentFooterView(QWidget* parent)
    : QWidget(parent) {
    Layer::of(this)->setBackgroundColor(Qt::white);
    m_merchantNameLabel = captionLabel(this, QString(), 14, kCaptionInk);
    m_merchantNameLabel->setObjectName(QStringLiteral("merchantNameLabel"));
    m_scoreCaption = captionLabel(this, QStringLiteral("服务评分"), 14, kCaptionInk);
    for (int tag = kFirstStarTag; tag < kFirstStarTag + 5; ++tag) {
        auto* star = new QPushButton(this);
        star->setObjectName(QStringLiteral("starBtn%1").arg(tag));
        star->setFlat(true);
        star->setFocusPolicy(Qt::NoFocus);
        star->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        star->setIcon(Image::named(kFullStar));
        star->setIconSize(QSize(22, 22));
        Tag::set(star, tag);
        // Appended in tag order, so a star's place in the list, its place on screen and its score
        // rise together.
        m_starBtns << star;
    }
    m_contentTextView = new QPlainTextEdit(this);
    m_contentTextView->setObjectName(QStringLiteral("contentTextView"));
    m_contentTextView->setFont(Font::systemFontOfSize(14));
    Layer* box = Layer::of(m_contentTextView);
    box->setBorderWidth(1);
    box->setBorderColor(QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    box->setCornerRadius(4);
    box->setMasksToBounds(true);
    connect(m_contentTextView, &QPlainTextEdit::textChanged, this,
            &Mall_SubmitCommentFooterView::textViewDidChange);
    m_placeholderLabel = captionLabel(this, kPlaceholder, 14, QColor(187, 187, 187));
    m_placeholderLabel->setObjectName(QStringLiteral("placeholderLabel"));
    // The label lies over the text box's first line; without this it would take the press meant to
    // put the cursor there.
    m_placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_submitBtn = new QPushButton(QStringLiteral("提交评价"), this);
    m_submitBtn->setObjectName(QStringLiteral("submitBtn"));
    m_submitBtn->setFocusPolicy(Qt::NoFocus);
    m_submitBtn->setFont(Font::systemFontOfSize(16));
    QPalette palette = m_submitBtn->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    m_submitBtn->setPalette(palette);
    layoutViews();
}

void Mall_SubmitCommentFooterView::layoutViews() {
    // At least 15 + 5 * 30 + 15 = 180, so the widths derived below stay positive: 150 for the box
    // and the button, 138 for the placeholder.
    const int width = qMax(this->width(), 2 * kFooterMargin + 5 * kStarSize);
    m_merchantNameLabel->setGeometry(kFooterMargin, 0, width - 2 * kFooterMargin, 44);
    m_scoreCaption->setGeometry(kFooterMargin, 50, 70, kStarSize);
    // The first star starts at 15 + 75 = 90 and the step is 30 + 4, which gives 90, 124, 158, 192
    // and 226.
    int x = kFooterMargin + 75;
    for (QPushButton* star : m_starBtns) {
        star->setGeometry(x, 50, kStarSize, kStarSize);
        x += kStarSize + 4;
    }
    m_contentTextView->setGeometry(kFooterMargin, 95, width - 2 * kFooterMargin, 110);
    m_placeholderLabel->setGeometry(kFooterMargin + 6, 101, width - 2 * kFooterMargin - 12, 20);
    m_submitBtn->setGeometry(kFooterMargin, 225, width - 2 * kFooterMargin, 36);
    // The common look: highlight when pressed, radius 18, no border colour; its fill is orange.
    Bootstrap::setBackgroundColor(m_submitBtn, kSubmitOrange, Bootstrap::StateNormal);
    Bootstrap::addDefaultStyleWithHighlighted(m_submitBtn, true, 18);
}

void Mall_SubmitCommentFooterView::textViewDidChange() {
    // The label is emptied, not hidden. A lone space or line break already counts as text.
    m_placeholderLabel->setText(m_contentTextView->toPlainText().isEmpty() ? kPlaceholder : QString());
}
