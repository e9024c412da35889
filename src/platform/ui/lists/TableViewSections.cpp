// TableView's sections: header and footer heights by style, the header and footer views (the
// delegate's, or title views made from the data source's titles) and their placing, pinned to
// the edges of the view in the plain style.

#include "platform/ui/lists/TableView.h"

#include "platform/foundation/Numbers.h"
#include "platform/ui/lists/TableViewPixels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Default heights, used when neither the delegate nor the table's own setting gives one. A setting
// below zero counts as not given.
constexpr qreal kPlainSectionHeight = 28;
constexpr qreal kGroupedTitledSectionHeight = 38;
constexpr qreal kGroupedSectionGap = 18;
// The background serves plain title views, footers included; the text colour serves the grouped
// ones.
const QColor kPlainHeaderBackground(0xF7, 0xF7, 0xF7);
const QColor kGroupedTitleColor(0x6D, 0x6D, 0x72);
} // namespace

using TableViewPixels::pixelRect;

// The delegate's height comes first, then the table's setting, then the style's default. A plain
// section without a header view or title gets 0 even when a height is set; a grouped one keeps a
// gap. Without a setting, plain gives 28 or 0 and grouped 38 or 18.
qreal TableView::headerHeight(int section) {
    if (TableViewDelegate* d = delegate())
        if (const std::optional<qreal> height = d->heightForHeaderInSection(this, section))
            return Numbers::saneLength(*height);
    // This does more than test: it creates or refreshes the view, caches it and marks the section
    // as asked. It is skipped when the delegate gave a height, and the view is then requested when
    // the section comes into view.
    const bool hasContent = askSectionView(true, section) != nullptr;
    if (m_sectionHeaderHeight >= 0) return m_style == Style::Plain && !hasContent ? 0 : m_sectionHeaderHeight;
    if (m_style == Style::Plain) return hasContent ? kPlainSectionHeight : 0;
    return hasContent ? kGroupedTitledSectionHeight : kGroupedSectionGap;
}

qreal TableView::footerHeight(int section) {
    if (TableViewDelegate* d = delegate())
        if (const std::optional<qreal> height = d->heightForFooterInSection(this, section))
            return Numbers::saneLength(*height);
    const bool hasContent = askSectionView(false, section) != nullptr;
    if (m_sectionFooterHeight >= 0) return m_style == Style::Plain && !hasContent ? 0 : m_sectionFooterHeight;
    if (m_style == Style::Plain) return hasContent ? kPlainSectionHeight : 0;
    return hasContent ? kGroupedTitledSectionHeight : kGroupedSectionGap;
}

// Places the headers and footers of the sections between top and bottom, both in content
// coordinates, and hides the others. restack tells that cells were added, which may now lie above
// the section views.
void TableView::layoutSectionViews(qreal top, qreal bottom, bool restack) {
    // Pinned views stop at the content insets, not at the edges of the view itself.
    const qreal pinnedTop = top + contentInset().top();
    const qreal pinnedBottom = bottom - contentInset().bottom();
    QSet<int> headers;
    QSet<int> footers;
    QList<QWidget*> shown;
    bool newlyShown = false;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& section = m_sections[size_t(s)];
        if (section.bottom() <= top || section.top >= bottom) continue;
        if (section.header > 0) {
            // The cached view is used if the section was already in view or was asked about during
            // the rebuild. Otherwise the section has just come into view, and the delegate gets to
            // supply its view again.
            QWidget* view = m_visibleHeaders.contains(s) || m_askedHeaders.contains(s)
                                ? m_headerViews.value(s).data()
                                : askSectionView(true, s);
            if (view) {
                qreal y = section.top;
                // The end of the section pushes the header out. For a section from 100 to 300 with
                // a header of 28, a pinned top of 50 gives 100, 200 gives 200 and 290 gives 272.
                if (m_style == Style::Plain) // pinned to the top while its section is in view
                    y = qMax(section.top, qMin(pinnedTop, section.bottom() - section.header));
                view->setGeometry(pixelRect(0, y, width(), y + section.header));
                // Must be tested before show(), which would make isHidden() false.
                newlyShown = newlyShown || !m_visibleHeaders.contains(s) || view->isHidden();
                view->show();
                shown << view;
                headers.insert(s);
            }
        }
        if (section.footer > 0) {
            QWidget* view = m_visibleFooters.contains(s) || m_askedFooters.contains(s)
                                ? m_footerViews.value(s).data()
                                : askSectionView(false, s);
            if (view) {
                qreal y = section.rowsBottom();
                // The mirror case, held back by the top of the rows. With rows from 128 to 500 and
                // a footer of 28, a pinned bottom of 400 gives 372, while 140 gives 128, so the
                // footer does not climb over its own header's place.
                if (m_style == Style::Plain) // pinned to the bottom while its section is in view
                    y = qMin(section.rowsBottom(), qMax(pinnedBottom - section.footer, section.rowsTop()));
                view->setGeometry(pixelRect(0, y, width(), y + section.footer));
                newlyShown = newlyShown || !m_visibleFooters.contains(s) || view->isHidden();
                view->show();
                shown << view;
                footers.insert(s);
            }
        }
    }
    // Views out of sight are hidden but stay cached, so askSectionView can reuse or replace them
    // later.
    for (auto it = m_headerViews.cbegin(); it != m_headerViews.cend(); ++it)
        if (!headers.contains(it.key()) && it.value()) it.value()->hide();
    for (auto it = m_footerViews.cbegin(); it != m_footerViews.cend(); ++it)
        if (!footers.contains(it.key()) && it.value()) it.value()->hide();
    m_visibleHeaders = headers;
    m_visibleFooters = footers;
    // The marks hold for one layout only; a section that scrolls in later has to be asked about
    // again.
    m_askedHeaders.clear();
    m_askedFooters.clear();
    // Rows pass beneath pinned views, so these must stay on top of the cells in the stacking
    // order.
    if (restack || newlyShown)
        for (QWidget* view : std::as_const(shown))
            view->raise();
}

// Finds the view of a section and updates the cache: the delegate's widget if it gives one, else a
// title view for a title that is not empty, else none.
QWidget* TableView::askSectionView(bool header, int section) {
    auto& cache = header ? m_headerViews : m_footerViews;
    (header ? m_askedHeaders : m_askedFooters).insert(section);
    QWidget* view = nullptr;
    if (TableViewDelegate* d = delegate())
        view = header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section);
    QWidget* old = cache.value(section);
    if (!view) {
        TableViewDataSource* source = dataSource();
        const QString title = !source  ? QString()
                              : header ? source->titleForHeaderInSection(this, section)
                                       : source->titleForFooterInSection(this, section);
        if (!title.isEmpty()) {
            // The property tells the table's own title views from the delegate's widgets. Only the
            // former are reused with a new text; a delegate's widget is replaced, not altered.
            if (old && old->property("nwTitleView").toBool()) {
                if (auto* label = old->findChild<QLabel*>()) label->setText(title);
                view = old;
            } else {
                view = makeTitleView(header, title);
            }
        }
    }
    // Covers a view that was replaced as well as one no longer given. It is hidden at once because
    // deleteLater takes effect only when control returns to the event loop.
    if (old && old != view) {
        old->hide();
        old->deleteLater();
    }
    if (view) {
        // A new view becomes a child of the content view, which owns it from then on. It stays
        // hidden until layoutSectionViews has placed it, so it does not appear at a wrong
        // position.
        if (view->parentWidget() != contentView()) {
            view->setParent(contentView());
            view->hide();
        }
        cache.insert(section, view);
    } else {
        cache.remove(section);
    }
    return view;
}

QWidget* TableView::makeTitleView(bool header, const QString& title) {
    auto* view = new QWidget;
    view->setObjectName(header ? QStringLiteral("TableViewSectionHeader")
                               : QStringLiteral("TableViewSectionFooter"));
    // The mark askSectionView looks for when it decides whether a view can be reused.
    view->setProperty("nwTitleView", true);
    auto* label = new QLabel(title, view);
    // Keeps a title that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(header ? QStringLiteral("TableViewSectionHeaderTitle")
                                : QStringLiteral("TableViewSectionFooterTitle"));
    auto* layout = new QVBoxLayout(view);
    QFont font = label->font();
    QPalette palette = label->palette();
    if (m_style == Style::Plain) {
        // The view needs an opaque background, or the rows scrolling beneath it while it is pinned
        // would show through.
        view->setAutoFillBackground(true);
        QPalette background = view->palette();
        background.setColor(QPalette::Window, kPlainHeaderBackground);
        view->setPalette(background);
        font.setPixelSize(15);
        font.setBold(header);
        layout->setContentsMargins(15, 0, 15, 0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        font.setPixelSize(13);
        palette.setColor(QPalette::WindowText, kGroupedTitleColor);
        // Grouped titles sit close to their rows: a header's at the bottom with 6 pixels below it,
        // a footer's at the top with 6 pixels above it.
        layout->setContentsMargins(15, header ? 0 : 6, 15, header ? 6 : 0);
        label->setAlignment(Qt::AlignLeft | (header ? Qt::AlignBottom : Qt::AlignTop));
    }
    label->setFont(font);
    label->setPalette(palette);
    label->setWordWrap(true);
    layout->addWidget(label);
    return view;
}

// Answers only for a header that the last layout showed; one that is cached but scrolled away
// gives nullptr.
QWidget* TableView::headerViewForSection(int section) const {
    ensureLoaded();
    return m_visibleHeaders.contains(section) ? m_headerViews.value(section).data() : nullptr;
}

QWidget* TableView::footerViewForSection(int section) const {
    ensureLoaded();
    return m_visibleFooters.contains(section) ? m_footerViews.value(section).data() : nullptr;
}
