/*
 * Builds a scrolling bar of titles, four to a screen width, and keeps it in step with a page
 * scroller. Offsets come in through two blocks set in the constructor: one recolours the titles,
 * the other scrolls the bar and records the page. Taps go out through
 * m_slideTitleViewClickButtonBlock. These paths share m_previousPage, the title to turn black
 * again; keepTitleInView() and buttonEvents() update it, configButtonWithOffsetx() only reads it.
 */
#include "YLSlideTitleView.h"

#include "platform/foundation/Foundation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {
const QString kMonthFormat = QStringLiteral("%@年%@月");
const QString kNotFullyPaid = QStringLiteral("未缴清");
const QString kPaid = QStringLiteral("已缴");

// The width of a title: a quarter of the screen.
qreal slotWidth() {
    return Screen::width() / 4.0;
}

// The page of an offset of the page scroller, truncated; none before the first.
quint64 pageAt(qreal offsetX) {
    // On a screen 320 wide, offset 800 gives 2.5 and so page 2. A negative offset must not reach
    // the unsigned cast below.
    const qreal page = std::trunc(offsetX / Screen::width());
    return page > 0 ? quint64(page) : 0;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // Labels draw their text with WindowText and push buttons with ButtonText; setting both lets
    // one helper serve the two.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QRect frame(qreal x, qreal y, qreal width, qreal height) {
    return QRectF(x, y, width, height).toRect();
}
} // namespace

QColor YLSlideTitleView::scrollColor() {
    return QColor::fromRgbF(0.95f, 0.424f, 0.137f);
}

QColor YLSlideTitleView::tapColor() {
    return QColor::fromRgbF(0.941f, 0.514f, 0.2f);
}

QColor YLSlideTitleView::markColor() {
    return QColor::fromRgbF(0.99f, 0.44f, 0.033f);
}

YLSlideTitleView::YLSlideTitleView(const QRect& frame, const QList<YLSlideTitleEntry>& titles,
                                   QWidget* parent)
    : ScrollView(parent)
    , m_titles(titles) {
    setObjectName(QStringLiteral("YLSlideTitleView"));
    setGeometry(frame);
    setShowsHorizontalScrollIndicator(false);
    setBackgroundColor(QColor::fromRgbF(0.975f, 0.975f, 0.975f));
    configView();
    // Both blocks capture `this`, so a copy of them must not be called after the view is
    // destroyed.
    m_slideTitleViewScrollBlock = [this](qreal offsetX) { configButtonWithOffsetx(offsetX); };
    m_slideViewWillScrollEndBlock = [this](qreal offsetX) { keepTitleInView(offsetX); };
}

void YLSlideTitleView::configView() {
    for (int i = 0; i < m_titles.size(); ++i) {
        addTitle(i, m_titles.at(i));
        // Offset 0 means page 0, so the first title starts in scrollColor(); the calls for later
        // titles set the same colour again.
        configButtonWithOffsetx(0);
    }
    setContentSize(QSizeF(m_buttonsWidth, kHeight));
}

// Lays out slot i from x = i × q: with a screen 360 wide, q is 90, so title 2 starts at 180 and
// its label at 200. The button is created last and therefore lies above the label and the mark,
// taking clicks over the whole slot.
void YLSlideTitleView::addTitle(int i, const YLSlideTitleEntry& entry) {
    const qreal sw = Screen::width();
    const qreal q = slotWidth();
    const qreal x = i * q;

    auto* label = new QLabel(contentView());
    label->setObjectName(QStringLiteral("YLSlideTitleMonth"));
    label->setGeometry(frame(x + sw / 18, 10, sw / 7, 32));
    label->setFont(Font::systemFontOfSize(13));
    label->setWordWrap(true);
    label->setText(Foundation::formatted(kMonthFormat,
                                         {Foundation::textOf(entry.year), Foundation::textOf(entry.month)}));
    setTextColor(label, Qt::black);
    // The tag is how monthLabel() finds this label again when a page changes colour.
    Tag::set(label, kLabelTagBase + i);

    auto* mark = new QLabel(contentView());
    mark->setObjectName(QStringLiteral("YLSlideTitleMark"));
    mark->setGeometry(frame(x + 45, 26, 24, 24));
    mark->setAlignment(Qt::AlignCenter);
    setTextColor(mark, Qt::white);
    Layer* layer = Layer::of(mark);
    layer->setBackgroundColor(markColor());
    // Half of the mark's 24 points, which makes it a disc.
    layer->setCornerRadius(12);
    layer->setMasksToBounds(true);
    withTypeDisStr(entry.type, mark);
    // Appended in title order, so markLabel() can use the page as the index.
    m_marks.append(mark);

    auto* separator = new QWidget(contentView());
    separator->setObjectName(QStringLiteral("YLSlideTitleSeparator"));
    separator->setGeometry(frame(x + q - 1, 8, 1, 30));
    Layer::of(separator)->setBackgroundColor(QColor::fromRgbF(0.755f, 0.755f, 0.755f));

    auto* button = new QPushButton(contentView());
    button->setObjectName(QStringLiteral("YLSlideTitleButton"));
    // Placed by the running sum of slot widths, which configView() then uses as the content width.
    button->setGeometry(frame(m_buttonsWidth, 0, q, kHeight));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    button->setFont(Font::systemFontOfSize(13));
    setTextColor(button, Qt::gray);
    Tag::set(button, kButtonTagBase + i);
    connect(button, &QPushButton::clicked, this, [this, button] { buttonEvents(Tag::of(button)); });
    m_buttonsWidth += q;
}

void YLSlideTitleView::withTypeDisStr(qint64 type, QLabel* withTypeLable) {
    withTypeLable->setVisible(type != 0);
    withTypeLable->setText(type == 1 ? kNotFullyPaid : type == 2 ? kPaid : QString());
    // The three characters of kNotFullyPaid get a smaller font than the two of kPaid, as the
    // mark's size is fixed.
    withTypeLable->setFont(Font::systemFontOfSize(type == 1 ? 7 : 9));
}

QLabel* YLSlideTitleView::monthLabel(qint64 page) const {
    return qobject_cast<QLabel*>(Tag::find(contentView(), kLabelTagBase + int(page)));
}

QLabel* YLSlideTitleView::markLabel(qint64 page) const {
    return page >= 0 && page < m_marks.size() ? m_marks.at(page) : nullptr;
}

void YLSlideTitleView::setLabelColor(quint64 page, const QColor& color) {
    // Pages may outnumber titles; such a page has no label to colour. A negative page cast to
    // unsigned becomes huge and is turned away here too.
    if (page >= quint64(m_titles.size())) return;
    if (QLabel* label = monthLabel(qint64(page))) setTextColor(label, color);
}

void YLSlideTitleView::configButtonWithOffsetx(qreal offsetX) {
    const quint64 page = pageAt(offsetX);
    // The old title goes black before the new one is coloured, and is left alone while the page
    // has not changed.
    if (page != m_previousPage) setLabelColor(m_previousPage, Qt::black);
    setLabelColor(page, scrollColor());
}

// Scrolls the bar after a page change when the title lies past an edge, then records the page. The
// first case needs a move to a later page, the second only a title wholly left of the visible
// part.
void YLSlideTitleView::keepTitleInView(qreal offsetX) {
    // Single precision, as the bar was laid out; halves round away from zero.
    const float sw = float(Screen::width());
    const float q = sw / 4.0f;
    const quint64 current = pageAt(offsetX);
    const float buttonX = float(current) * q;
    const float rightEdge = buttonX + q;
    const float barOffset = float(contentOffset().x());
    if (current >= quint64(m_titles.size())) {
        // No title to show: the pages go further than the titles.
    } else if (m_previousPage < current && rightEdge >= sw + barOffset) {
        // Puts the title flush with the right edge: with sw = 320 and q = 80, page 4 has buttonX
        // 320, so n = 1 and the bar goes to offset 80, showing the title at 240 to 320.
        const float n = std::round((buttonX - sw + q) / q);
        setContentOffset(QPointF(qreal(n * q), contentOffset().y()), true);
    } else if (rightEdge <= barOffset) {
        // One slot back from the bar's present offset: at 240 with q = 80, n = 2 and the bar goes
        // to 160.
        const float n = std::round((barOffset - q) / q);
        setContentOffset(QPointF(qreal(n * q), contentOffset().y()), true);
    }
    // Recorded even when the bar did not move, because the next call compares against it to tell
    // the direction.
    m_previousPage = current;
}

void YLSlideTitleView::buttonEvents(int tag) {
    m_isClickTitleButton = true;
    const qint64 page = tag - kButtonTagBase;
    // Runs before the colours and m_previousPage change, so whatever the block calls still finds
    // the earlier page there.
    if (m_slideTitleViewClickButtonBlock) m_slideTitleViewClickButtonBlock(page);
    // Black comes first: when the tapped title is also the previous one, the tap colour has to
    // win.
    setLabelColor(m_previousPage, Qt::black);
    setLabelColor(quint64(page), tapColor());
    // With the page recorded here, a later keepTitleInView() for the same page does not take its
    // forward case.
    m_previousPage = quint64(page);
}
