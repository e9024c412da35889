#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <functional>
#include <vector>

// The phone's list view: rows in sections, asked from a data source and shown through cells that
// are reused as they scroll in and out of view. Only the rows in view have cell widgets, so a list
// of thousands of rows costs a screenful of cells. Rows are selected by a tap (the delegate hears
// of it); rows that the data source lets edit are deleted by a sideways swipe that reveals a delete
// button, or through the editing mode's controls. Sections have headers and footers (titles from
// the data source or widgets from the delegate); in the plain style they stay pinned to the top
// (bottom) of the view while their section scrolls by. The whole list can carry a header widget
// above the first section and a footer widget below the last.
//
// The rows are first loaded when the table is laid out after a data source is set (or at the first
// call that needs them); reloadData() loads them again at once.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    Q_ENUM(Style)
    // The end state of a row change is applied at once; the animation kind is accepted for the
    // callers' sake.
    enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
    Q_ENUM(RowAnimation)
    enum class ScrollPosition { None, Top, Middle, Bottom };
    Q_ENUM(ScrollPosition)
    enum class SeparatorStyle { None, SingleLine };
    Q_ENUM(SeparatorStyle)
    using CellFactory = std::function<TableViewCell*()>;
    // For rowHeight, sectionHeaderHeight and sectionFooterHeight: the style's default.
    static constexpr qreal automaticDimension = -1;

    explicit TableView(QWidget* parent = nullptr);
    explicit TableView(Style style, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    // Not owned. An object that is also a QObject is dropped when it is destroyed.
    TableViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const;
    void setDelegate(TableViewDelegate* delegate);

    // The height of rows (section headers, footers) that the delegate gives none for. Rows: 44.
    // Headers and footers: 28 in the plain style when the section has a title or a view (else
    // none); in the grouped style 38 with a title or view, else 18.
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height);
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height);

    // Above the first section and below the last, as wide as the table and as high as the widget
    // (its sizeHint until it is given a size; a bare QWidget takes no room). The table takes
    // ownership and deletes a widget that is replaced; resizing it moves the rows.
    QWidget* tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(QWidget* view);

    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    void setSeparatorColor(const QColor& color);
    void setSeparatorInset(const QMargins& inset);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);

    // Cells by reuse identifier. A registered factory makes new cells when none is free.
    void registerCellFactory(const QString& identifier, CellFactory factory);
    // A cell put aside under `identifier` (after prepareForReuse()), or nullptr when none is free.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    // Never nullptr: a free cell, else a new one from the registered factory (else, after a
    // warning, a Default-style cell with that identifier).
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier, const IndexPath& indexPath);

    void reloadData();
    // Asks the rows again (their heights and cells); row counts must not have changed.
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths,
                                RowAnimation animation = RowAnimation::Automatic);
    // Asks the sections again: their headers, footers, row counts and rows (the other sections'
    // row counts must not have changed; the table reloads instead, with a warning).
    void reloadSections(const QList<int>& sections, RowAnimation animation = RowAnimation::Automatic);
    // After the data source has changed, tells the table which rows came or went; the other rows
    // keep their cells. Counts that do not add up are reported and the table reloads instead.
    void insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths,
                                RowAnimation animation = RowAnimation::Automatic);
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths,
                                RowAnimation animation = RowAnimation::Automatic);

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    // Whether the rows loaded last are any (the table's own header and footer views are not rows).
    bool hasItems() const override;

    // The rows in view, in order.
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // The cell of a row in view; nullptr for a row out of view.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    IndexPath indexPathForCell(const TableViewCell* cell) const;
    // The row at a point in content coordinates, or an invalid path.
    IndexPath indexPathForRowAtPoint(const QPointF& point) const;
    // Frames in content coordinates (null when there is no such row or section).
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeaderInSection(int section) const;
    QRectF rectForFooterInSection(int section) const;
    // The header (footer) widget of a section in view, or nullptr.
    QWidget* headerViewForSection(int section) const;
    QWidget* footerViewForSection(int section) const;

    IndexPath indexPathForSelectedRow() const { return m_selected; }
    // Selects without telling the delegate; an invalid path deselects.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated,
                              ScrollPosition scrollPosition = ScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);

    // Editing mode: editable rows show a round control at the left; the red one reveals the delete
    // button, the green one inserts. Rows are not selected while editing.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);
    // The row whose delete button shows, or an invalid path.
    IndexPath indexPathForDeleteConfirmation() const { return m_swiped; }

protected:
    void layoutSubviews() override;
    void touchDown(const QPointF& position) override;
    void touchCancelled() override;
    void tapped(const QPointF& position) override;
    void trackingBegan(QWidget* target) override;
    bool wantsCrossDrag(const QPointF& pressPosition, const QPointF& delta) override;
    void crossDragMoved(const QPointF& delta) override;
    void crossDragEnded(const QPointF& delta, const QPointF& velocity) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section {
        qreal top = 0;
        qreal header = 0;
        qreal footer = 0;
        std::vector<qreal> rowTops; // one more than the rows: the last is the end of the rows
        int rows() const { return int(rowTops.size()) - 1; }
        qreal rowsTop() const { return top + header; }
        qreal rowsBottom() const { return rowTops.back(); }
        qreal bottom() const { return rowsBottom() + footer; }
    };

    void ensureLoaded() const;
    void postLayoutRequest();
    void rebuildGeometry();
    void layoutVisible();
    void layoutSectionViews(qreal top, qreal bottom, bool restack);
    void clampOffset();
    qreal headerHeight(int section);
    qreal footerHeight(int section);
    QWidget* askSectionView(bool header, int section);
    QWidget* makeTitleView(bool header, const QString& title);
    qreal tableViewHeight(QWidget* view) const;

    TableViewCell* obtainCell(const IndexPath& indexPath);
    void adoptCell(TableViewCell* cell);
    void configureCell(TableViewCell* cell, const IndexPath& indexPath);
    void enqueueCell(TableViewCell* cell);
    void applyRowChanges(const QList<IndexPath>& indexPaths, bool insert);

    TableViewCell* cellAtViewPoint(const QPointF& position) const;
    bool rowCanSwipe(const IndexPath& indexPath);
    TableViewCell::EditingStyle editingStyleFor(const IndexPath& indexPath);
    QString deleteTitleFor(const IndexPath& indexPath);
    void closeSwipe(bool animated);
    void clearHighlight();
    void selectByUser(const IndexPath& indexPath);
    void deleteConfirmationClicked();
    void editingControlClicked();

    Style m_style;
    InterfacePointer<TableViewDataSource> m_dataSource;
    qreal m_rowHeight = 44;
    qreal m_sectionHeaderHeight = automaticDimension;
    qreal m_sectionFooterHeight = automaticDimension;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    qreal m_tableHeaderHeight = 0;
    qreal m_tableFooterHeight = 0;
    qreal m_tableFooterTop = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor{0xC8, 0xC7, 0xCC};
    QMargins m_separatorInset{15, 0, 0, 0};
    bool m_allowsSelection = true;
    bool m_editing = false;

    std::vector<Section> m_sections;
    bool m_loaded = false;
    bool m_geometryDirty = false;
    bool m_inRowLayout = false;

    QMap<IndexPath, QPointer<TableViewCell>> m_visibleCells;
    QHash<QString, QList<QPointer<TableViewCell>>> m_reusePool;
    QList<QPointer<TableViewCell>> m_keptCells; // off screen without a reuse identifier
    QHash<QString, CellFactory> m_factories;

    QHash<int, QPointer<QWidget>> m_headerViews;
    QHash<int, QPointer<QWidget>> m_footerViews;
    QSet<int> m_visibleHeaders;
    QSet<int> m_visibleFooters;
    QSet<int> m_askedHeaders; // asked during this load; not asked again when coming into view
    QSet<int> m_askedFooters;

    IndexPath m_selected;
    QPointer<TableViewCell> m_highlightedCell;
    IndexPath m_swiped;         // the row whose delete button shows
    IndexPath m_swipeCandidate; // the row under a sideways drag
    bool m_swipeBegan = false;
    bool m_suppressTap = false; // the press closed a delete button
};
