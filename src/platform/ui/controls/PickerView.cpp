/*
 * Shows one scrollable column of rows per component, with a fixed band across the middle marking
 * the chosen row. Data source and delegate fill the columns in reloadAllComponents, which keeps
 * columns and row views that still fit, and layoutColumns then places them. A column's selected
 * index is the state that counts: the scroll position is set from it, and taps, wheel steps and
 * the end of a drag are turned into a row and go through choose(), which also tells the delegate.
 */
#include "platform/ui/controls/PickerView.h"

#include "platform/ui/controls/PickerViewDataSource.h"
#include "platform/ui/controls/PickerViewDelegate.h"
#include "platform/ui/lists/ScrollAreaTouch.h"
#include "platform/ui/lists/ScrollIndicators.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
const QColor kBandLine(204, 204, 204);
} // namespace

PickerView::PickerView(QWidget* parent)
    : QWidget(parent) {
    m_band = new QWidget(this);
    m_band->setObjectName(QStringLiteral("PickerViewSelectionBand"));
    // The band lies above the columns, so without this it would swallow taps and wheel turns meant
    // for the row in the middle.
    m_band->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_band->setAttribute(Qt::WA_StyledBackground);
    m_band->setStyleSheet(QStringLiteral("#PickerViewSelectionBand { background: transparent; "
                                         "border-top: 1px solid %1; border-bottom: 1px solid %1; }")
                              .arg(kBandLine.name()));
}

PickerView::~PickerView() = default;

void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    m_delegate = delegate;
    reloadAllComponents();
}

// The space above the first row and below the last, which lets either reach the band. In a view
// five rows high it is two rows; in one lower than a row it is 0.
int PickerView::padding() const {
    return qMax(0, (height() - kRowHeight) / 2);
}

// Columns are added or removed at the end, so the remaining ones keep their selection and scroll
// area across a reload.
void PickerView::reloadAllComponents() {
    const int components = m_dataSource ? qMax(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    while (m_columns.size() > components) {
        delete m_columns.last().area;
        m_columns.removeLast();
    }
    while (m_columns.size() < components) {
        Column column;
        column.area = new QScrollArea(this);
        column.area->setObjectName(QStringLiteral("PickerViewComponent%1").arg(m_columns.size()));
        column.area->setFrameShape(QFrame::NoFrame);
        column.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The bars are hidden but still hold each column's position: settle() reads the vertical
        // one and scrollToSelected() sets it.
        column.area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column.area->setStyleSheet(QStringLiteral("background: transparent;"));
        column.content = new QWidget;
        column.area->setWidget(column.content);
        column.content->installEventFilter(this);
        column.area->viewport()->installEventFilter(this);
        // A drag spins the wheel; where it stops, the row nearest the band is chosen.
        ScrollAreaTouch* touch = ScrollAreaTouch::adopt(column.area);
        touch->indicators()->setShowsVertical(false);
        touch->indicators()->setShowsHorizontal(false);
        // The area is captured instead of the column's index, and weakly, so a signal that comes
        // after the column is gone matches nothing in settle().
        connect(touch, &ScrollAreaTouch::dragEnded, this,
                [this, area = QPointer<QScrollArea>(column.area)] { settle(area); });
        column.area->show();
        m_columns.append(column);
    }
    for (int component = 0; component < m_columns.size(); ++component) {
        // Without a data source there are no columns left by now, so the pointer is not used here
        // when null.
        Column& column = m_columns[component];
        const int rows = qMax(0, m_dataSource->numberOfRowsInComponent(this, component));
        while (column.rows.size() > rows)
            delete column.rows.takeLast();
        for (int row = 0; row < rows; ++row) {
            // The row's present view is offered to the delegate for reuse. When the delegate gives
            // no view, a label takes its title, and an earlier label is used again.
            QWidget* before = row < column.rows.size() ? column.rows.at(row).data() : nullptr;
            QWidget* view = m_delegate ? m_delegate->viewForRow(this, row, component, before) : nullptr;
            if (!view) {
                auto* label = qobject_cast<QLabel*>(before);
                if (!label) label = new QLabel;
                label->setAlignment(Qt::AlignCenter);
                label->setText(m_delegate ? m_delegate->titleForRow(this, row, component) : QString());
                view = label;
            }
            // A delegate may hand back the very view it was offered, so the old one is deleted
            // just when another replaces it.
            if (view != before) delete before;
            view->setParent(column.content);
            // Taps go to the column, which knows the row by its place.
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Reparenting hides a widget, so it has to be shown again, even when it was visible
            // before.
            view->show();
            if (row < column.rows.size())
                column.rows[row] = view;
            else
                column.rows.append(view);
        }
        // Keeps the selection within the new rows: with row 5 selected and 3 rows left it becomes
        // 2, and with no rows it is 0.
        column.selected = qBound(0, column.selected, qMax(0, rows - 1));
    }
    layoutColumns();
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component >= 0 && component < m_columns.size() ? int(m_columns.at(component).rows.size()) : 0;
}

int PickerView::selectedRowInComponent(int component) const {
    return component >= 0 && component < m_columns.size() ? m_columns.at(component).selected : -1;
}

// Selection by code: it moves the column without telling the delegate, and ignores a component or
// row out of range.
void PickerView::selectRow(int row, int component, bool animated) {
    if (component < 0 || component >= m_columns.size()) return;
    Column& column = m_columns[component];
    if (row < 0 || row >= column.rows.size()) return;
    column.selected = row;
    scrollToSelected(column, animated);
}

QWidget* PickerView::viewForRow(int row, int component) const {
    if (component < 0 || component >= m_columns.size()) return nullptr;
    const Column& column = m_columns.at(component);
    return row >= 0 && row < column.rows.size() ? column.rows.at(row).data() : nullptr;
}

// Selection by the person: the delegate hears of it even when the row was selected already, as
// after a tap on the row in the band.
void PickerView::choose(int component, int row) {
    selectRow(row, component, true);
    if (m_delegate && selectedRowInComponent(component) == row)
        m_delegate->didSelectRow(this, row, component);
}

void PickerView::settle(const QScrollArea* area) {
    for (int component = 0; component < m_columns.size(); ++component) {
        const Column& column = m_columns.at(component);
        if (!area || column.area != area || column.rows.isEmpty()) continue;
        // Rounds to the nearest row: a column stopped 2.6 rows down chooses row 3, and choose()
        // then scrolls it exactly into the band.
        const int row = qBound(0, qRound(qreal(area->verticalScrollBar()->value()) / kRowHeight),
                               int(column.rows.size()) - 1);
        choose(component, row);
        return;
    }
}

void PickerView::scrollToSelected(const Column& column, bool animated) {
    Q_UNUSED(animated); // the wheel moves at once: a desktop picker has no momentum to show
    // The padding above the first row equals the band's offset, so row n sits in the band when the
    // column is scrolled by n row heights.
    if (column.area) column.area->verticalScrollBar()->setValue(column.selected * kRowHeight);
}

void PickerView::layoutColumns() {
    const int count = int(m_columns.size());
    const int pad = padding();
    m_band->setGeometry(0, pad, width(), kRowHeight);
    for (int component = 0; component < count; ++component) {
        const Column& column = m_columns.at(component);
        // Both edges come from the full width, so rounding leaves no gap: 100 pixels over 3
        // columns give edges 0, 33, 66 and 100, the last column being one pixel wider.
        const int left = width() * component / qMax(1, count);
        const int right = width() * (component + 1) / qMax(1, count);
        column.area->setGeometry(left, 0, right - left, height());
        column.content->resize(right - left, int(column.rows.size()) * kRowHeight + 2 * pad);
        for (int row = 0; row < column.rows.size(); ++row)
            if (QWidget* view = column.rows.at(row))
                view->setGeometry(0, pad + row * kRowHeight, right - left, kRowHeight);
        // A new size changes the padding and the scroll range, so the position is set again from
        // the selected row.
        scrollToSelected(column, false);
    }
    // Columns made after the band would otherwise be stacked over it.
    m_band->raise();
}

void PickerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutColumns();
}

bool PickerView::eventFilter(QObject* watched, QEvent* event) {
    for (int component = 0; component < m_columns.size(); ++component) {
        const Column& column = m_columns.at(component);
        if (watched == column.content && event->type() == QEvent::MouseButtonPress) return true;
        if (watched == column.content && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is in the content's coordinates, which already include the scrolling,
            // so just the top padding is taken off. A tap 2.5 rows below the padding gives row 2.
            const int y = int(mouse->position().y()) - padding();
            // The test for a negative y is needed because integer division rounds toward zero: a
            // tap just above the first row would otherwise choose row 0.
            if (y >= 0 && y / kRowHeight < column.rows.size()) choose(component, y / kRowHeight);
            return true;
        }
        if ((watched == column.content || watched == column.area->viewport()) &&
            event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            // One wheel event moves one row at most, whatever its delta; turning up goes to the
            // row before.
            const int step = wheel->angleDelta().y() > 0 ? -1 : wheel->angleDelta().y() < 0 ? 1 : 0;
            const int row = qBound(0, column.selected + step, int(column.rows.size()) - 1);
            if (step != 0 && row != column.selected) choose(component, row);
            // Taken even when the row stays the same, so the scroll area does not scroll by itself
            // and leave the column between rows.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
