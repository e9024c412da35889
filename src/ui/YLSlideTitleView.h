#pragma once

#include "YLSlideTitleEntry.h"
#include "platform/ui/lists/ScrollView.h"

#include <QList>
#include <functional>

class QLabel;

// The title bar of a slide view: a row of month titles, four per screen width, each a month label
// with a round mark of its payment state and a separator, under a transparent button that takes
// the taps. The label of the current page is coloured (one colour while the pages scroll, another
// after a tap), and when paging comes to rest the bar scrolls the current title into view.
//
// The slide view drives it through the three callbacks: the bar sets the scroll and end callbacks
// itself (recolouring and keeping the title in view); the owner sets the tap callback.
class YLSlideTitleView final : public ScrollView {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 44;
    static constexpr int kButtonTagBase = 28271;
    static constexpr int kLabelTagBase = 38271; // the button's tag + 10000
    static QColor scrollColor();                // the current title while the pages scroll
    static QColor tapColor();                   // the current title after a tap on it
    static QColor markColor();

    using OffsetBlock = std::function<void(qreal offsetX)>;
    using PageBlock = std::function<void(qint64 page)>;

    YLSlideTitleView(const QRect& frame, const QList<YLSlideTitleEntry>& titles, QWidget* parent = nullptr);

    QList<YLSlideTitleEntry> titles() const { return m_titles; }
    quint64 previousPage() const { return m_previousPage; }

    // Run with the page scroller's horizontal offset while the pages scroll.
    OffsetBlock slideTitleViewScrollBlock() const { return m_slideTitleViewScrollBlock; }
    void setSlideTitleViewScrollBlock(OffsetBlock block) { m_slideTitleViewScrollBlock = std::move(block); }
    // Run with the page scroller's horizontal offset when paging has come to rest.
    OffsetBlock slideViewWillScrollEndBlock() const { return m_slideViewWillScrollEndBlock; }
    void setSlideViewWillScrollEndBlock(OffsetBlock block) {
        m_slideViewWillScrollEndBlock = std::move(block);
    }
    // Run with the page number of a tapped title.
    PageBlock slideTitleViewClickButtonBlock() const { return m_slideTitleViewClickButtonBlock; }
    void setSlideTitleViewClickButtonBlock(PageBlock block) {
        m_slideTitleViewClickButtonBlock = std::move(block);
    }
    // Set while the pages move because a title was tapped.
    bool isClickTitleButton() const { return m_isClickTitleButton; }
    void setIsClickTitleButton(bool click) { m_isClickTitleButton = click; }

    // Colours the month labels for a horizontal offset of the page scroller.
    void configButtonWithOffsetx(qreal offsetX);
    // The action of the title button with `tag`.
    void buttonEvents(int tag);

    QLabel* monthLabel(qint64 page) const;
    QLabel* markLabel(qint64 page) const;

private:
    void configView();
    void addTitle(int i, const YLSlideTitleEntry& entry);
    static void withTypeDisStr(qint64 type, QLabel* withTypeLable);
    void keepTitleInView(qreal offsetX);
    void setLabelColor(quint64 page, const QColor& color);

    QList<YLSlideTitleEntry> m_titles;
    QList<QLabel*> m_marks;
    quint64 m_previousPage = 0;
    bool m_isClickTitleButton = false;
    qreal m_buttonsWidth = 0;
    OffsetBlock m_slideTitleViewScrollBlock;
    OffsetBlock m_slideViewWillScrollEndBlock;
    PageBlock m_slideTitleViewClickButtonBlock;
};
