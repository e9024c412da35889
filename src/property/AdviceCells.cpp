/*
 * Builds the poll page's views in code and places them at fixed offsets. Constructors create the
 * child views and mark them with tags, or with object names for two of the header's views; the
 * layout methods and accessors look them up again instead of holding pointers. The option texts
 * and figures are put in from outside through those tags, while setBar takes a result bar's share
 * and colour. The static heightFor methods measure a row without needing a cell, so their margins
 * have to agree with the ones layoutSubviews uses.
 */
#include "AdviceCells.h"

#include "PropertyLook.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Tag.h"
#include "ui/C_lableHight.h"

#include <QLabel>
#include <QPushButton>
#include <QtMath>

namespace AdviceCells {

namespace {
// Left and right margin of the header and the option rows. VoteCell also has it built into
// literals: its text starts at 47 and gives up 62, which is 47 + 15, so a change here means
// changing those numbers too.
constexpr int kPollMargin = 15;
// Shared by both option labels and textHeight, so that the measured height fits the text as drawn.
constexpr qreal kOptionFontSize = 14;
const QColor kTrackColour = QColor::fromRgbF(0.933f, 0.933f, 0.933f);

qreal textHeight(const QString& text, int width) {
    return C_lableHight::getHeight(text, width, kOptionFontSize).height();
}
} // namespace

// Ties the nib name to a factory that returns a new header without a parent at each call.
void registerNibs() {
    Nib::registerNib(kHeaderNib, [] { return new SectionHeader; });
}

// --- the section header ---

SectionHeader::SectionHeader(QWidget* parent)
    : QWidget(parent) {
    setObjectName(kHeaderNib);
    PropertyLook::taggedLabel(this, 1001, 15, PropertyLook::textColor());
    PropertyLook::taggedLabel(this, 1002, 13, QColor::fromRgbF(1.0f, 0.753f, 0.0f),
                              Qt::AlignRight | Qt::AlignVCenter);
    QLabel* endCaption = PropertyLook::label(this, 12, PropertyLook::greyColor());
    endCaption->setObjectName(QStringLiteral("endCaption"));
    endCaption->setText(QStringLiteral("截止时间："));
    PropertyLook::taggedLabel(this, 1003, 12, PropertyLook::greyColor());
    PropertyLook::filled(this, PropertyLook::stripColor())->setObjectName(QStringLiteral("line"));
    QLabel* title = PropertyLook::taggedLabel(this, kHeaderTitleTag, kTitleFontSize,
                                              PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop);
    title->setWordWrap(true);
    PropertyLook::taggedLabel(this, 1005, 12, QColor::fromRgbF(0.322f, 0.706f, 1.0f));
    PropertyLook::taggedLabel(this, 1006, 12, PropertyLook::greyColor(), Qt::AlignRight | Qt::AlignVCenter);
}

// Views down to the line keep their distance from the top, and tags 1005 and 1006 keep theirs from
// the bottom, so a change in height goes to the question. At h = 160 the question is 160 - 127 + 2
// = 35 high, from y 74 to 109, and the bottom row starts at 117. Tags looked up here must have
// been set in the constructor, since the results are used unchecked.
void SectionHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    Tag::find(this, 1001)->setGeometry(kPollMargin, 12, w - 2 * kPollMargin - 90, 20);
    Tag::find(this, 1002)->setGeometry(w - kPollMargin - 90, 12, 90, 20);
    if (QWidget* caption = findChild<QWidget*>(QStringLiteral("endCaption")))
        caption->setGeometry(kPollMargin, 38, 64, 18);
    Tag::find(this, 1003)->setGeometry(kPollMargin + 64, 38, w - 2 * kPollMargin - 64, 18);
    if (QWidget* line = findChild<QWidget*>(QStringLiteral("line")))
        line->setGeometry(kPollMargin, 64, w - 2 * kPollMargin, 1);
    // The question takes what the header holds besides its fixed parts.
    Tag::find(this, kHeaderTitleTag)
        ->setGeometry(kPollMargin, 74, w - 55, qMax(0, h - int(kHeaderExtra)) + 2);
    Tag::find(this, 1005)->setGeometry(kPollMargin, h - 43, 80, 20);
    Tag::find(this, 1006)->setGeometry(w - kPollMargin - 160, h - 43, 160, 20);
}

// --- the option rows ---

VoteCell::VoteCell(QWidget* parent)
    : TableViewCell(Style::Default, kVoteCell, parent) {
    setSelectionStyle(SelectionStyle::None);
    auto* check = new QPushButton(contentView());
    check->setObjectName(QStringLiteral("checkBtn"));
    Tag::set(check, kCheckTag);
    check->setCheckable(true);
    check->setFlat(true);
    check->setFocusPolicy(Qt::NoFocus);
    check->setIconSize(QSize(18, 18));
    check->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    QLabel* text =
        PropertyLook::taggedLabel(contentView(), kTextTag, kOptionFontSize, PropertyLook::textColor());
    text->setWordWrap(true);
}

QPushButton* VoteCell::checkButton() const {
    return qobject_cast<QPushButton*>(Tag::find(contentView(), kCheckTag));
}

// The 62 is what layoutSubviews takes off the label's width, and 16 is spare height around the
// text. A text 17 high would need 33 and is raised to 40; one 51 high gives 67.
qreal VoteCell::heightFor(const QString& text, int width) {
    return qMax<qreal>(40, textHeight(text, width - 62) + 16);
}

void VoteCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The button is 26 wide around an 18-point icon, which leaves 4 on either side, so starting 4
    // left of the margin puts the centred icon at 15.
    checkButton()->setGeometry(kPollMargin - 4, (h - 26) / 2, 26, 26);
    Tag::find(contentView(), kTextTag)->setGeometry(47, 0, w - 62, h);
}

ResultCell::ResultCell(QWidget* parent)
    : TableViewCell(Style::Default, kResultCell, parent) {
    setSelectionStyle(SelectionStyle::None);
    QLabel* text = PropertyLook::taggedLabel(contentView(), kTextTag, kOptionFontSize,
                                             PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    QWidget* track = PropertyLook::filled(contentView(), kTrackColour);
    // Has the same value as kCheckTag; the two do not clash because they are used in different
    // cell classes.
    Tag::set(track, kTrackTag);
    Layer::of(track)->setCornerRadius(4);
    Layer::of(track)->setMasksToBounds(true);
    PropertyLook::taggedLabel(contentView(), kCountTag, 12, PropertyLook::greyColor(),
                              Qt::AlignRight | Qt::AlignVCenter);
    PropertyLook::taggedLabel(contentView(), kPercentTag, 12, PropertyLook::textColor(),
                              Qt::AlignRight | Qt::AlignVCenter);
}

// Searches inside the track, where the bar is a child. The comparison with track keeps the track
// from being taken for its own bar. layoutSubviews calls this too, so the first layout already
// creates the bar.
QWidget* ResultCell::bar() {
    QWidget* track = Tag::find(contentView(), kTrackTag);
    QWidget* bar = Tag::find(track, kBarTag);
    if (bar && bar != track) return bar;
    bar = new QWidget(track);
    Tag::set(bar, kBarTag);
    Layer::of(bar)->setCornerRadius(4);
    Layer::of(bar)->setMasksToBounds(true);
    // In Qt a child added to a parent that is already visible stays hidden until it is shown.
    bar->show();
    return bar;
}

// Uses the label's own width. The 36 is 8 above the text plus 28 below it for the track and
// figures, the same 36 layoutSubviews subtracts. A text 17 high gives 53; the minimum is 49.
qreal ResultCell::heightFor(const QString& text, int width) {
    return qMax<qreal>(49, textHeight(text, width - 2 * kPollMargin) + 36);
}

// Keeps the ratio rather than a width, because the bar's width has to be worked out again whenever
// the track's width changes. The direct layout call applies the new share at once. Until the first
// call the ratio is 0 and the bar has no width.
void ResultCell::setBar(float ratio, const QColor& colour) {
    m_ratio = ratio;
    Animation::setBackgroundColor(bar(), colour);
    layoutSubviews();
}

void ResultCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    Tag::find(contentView(), kTextTag)->setGeometry(kPollMargin, 8, w - 2 * kPollMargin, h - 36);
    QWidget* track = Tag::find(contentView(), kTrackTag);
    // The 110 leaves room for the figures. At w = 375 the track runs from 15 to 250, the count
    // from 260 to 300 and the percentage from 305 to 360; a ratio of 0.75 makes the bar
    // qRound(176.25) = 176 wide.
    track->setGeometry(kPollMargin, h - 20, w - 2 * kPollMargin - 110, 10);
    // The bar is pinned to the track's top, left and bottom.
    bar()->setGeometry(0, 0, qRound(track->width() * m_ratio), track->height());
    Tag::find(contentView(), kCountTag)->setGeometry(w - kPollMargin - 100, h - 25, 40, 20);
    Tag::find(contentView(), kPercentTag)->setGeometry(w - kPollMargin - 55, h - 25, 55, 20);
}

// --- the vote button ---

SubmitCell::SubmitCell(QWidget* parent)
    : TableViewCell(Style::Default, kSubmitCell, parent) {
    setSelectionStyle(SelectionStyle::None);
    auto* vote = new QPushButton(QStringLiteral("我要投票"), contentView());
    vote->setObjectName(QStringLiteral("voteBtn"));
    Tag::set(vote, kVoteButtonTag);
    vote->setFocusPolicy(Qt::NoFocus);
    vote->setFont(Font::systemFontOfSize(15));
}

QPushButton* SubmitCell::voteButton() const {
    return qobject_cast<QPushButton*>(Tag::find(contentView(), kVoteButtonTag));
}

void SubmitCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // Centred across the row; 12 above and a height of 36 leave 12 below in a row of kHeight 60.
    voteButton()->setGeometry((w - 200) / 2, 12, 200, 36);
}
} // namespace AdviceCells
