/*
 * Places a panel with a table and a cancel label below the bottom edge of a screen-sized
 * transparent widget, then slides it in and out. showInView() moves the widget into a window and
 * calls animeData(), which adds the tap recognizers and raises the panel. A tap on the backdrop,
 * the cancel label or an item row leads to tappedCancel(), which lowers the panel and then deletes
 * the sheet. The optional title is row 0 of the same table, so item rows are shifted by one when
 * it is present.
 */
#include "PicAndTextActionSheet.h"

#include "DownSheetDelegate.h"
#include "ItemCell.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"

#include <QLabel>

namespace {
const QColor kTextColor = QColor::fromRgbF(0.188f, 0.125f, 0.11f);

// The table and the cancel row: rounded, with a soft black shadow below.
void roundWithShadow(QWidget* view) {
    Layer* layer = Layer::of(view);
    layer->setCornerRadius(5);
    layer->setShadowColor(Qt::black);
    layer->setShadowOpacity(0.45);
    layer->setShadowOffset(QPointF(0, 5));
    layer->setShadowRadius(5);
}
} // namespace

PicAndTextActionSheet::PicAndTextActionSheet(const QList<Item>& list, const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_listData(list)
    , m_title(title)
    , m_tableview(new TableView(TableView::Style::Plain))
    , m_cancel(new QLabel(kCancelText))
    , m_customerView(new QWidget(this)) {
    const int width = Screen::width();
    const int height = Screen::height();
    setGeometry(0, 0, width, height);
    // Starts fully transparent, so that animeData() can fade the dimming in.
    Animation::setBackgroundColor(this, QColor(0, 0, 0, 0));

    const int tableHeight = (hasTitle() ? kRowHeight : 0) + kRowHeight * int(m_listData.size());
    m_customerView->setObjectName(QStringLiteral("customerView"));
    // The panel's top starts at the screen's bottom edge, out of sight. The 79 covers the 20 gap,
    // the 48 cancel row and 11 below it: with a title and three items the table is 192 high, the
    // cancel row spans 212 to 260 and the panel is 271 high.
    m_customerView->setGeometry(0, height, width, tableHeight + 79);

    m_tableview->setParent(m_customerView);
    m_tableview->setObjectName(QStringLiteral("sheetTable"));
    m_tableview->setGeometry(10, 0, width - 20, tableHeight);
    m_tableview->setScrollEnabled(false);
    m_tableview->setRowHeight(kRowHeight);
    m_tableview->setBackgroundColor(Qt::white);
    roundWithShadow(m_tableview);
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);

    m_cancel->setParent(m_customerView);
    m_cancel->setObjectName(QStringLiteral("sheetCancel"));
    m_cancel->setGeometry(10, tableHeight + 20, width - 20, kRowHeight);
    m_cancel->setAlignment(Qt::AlignCenter);
    m_cancel->setFont(Font::systemFontOfSize(15));
    QPalette palette = m_cancel->palette();
    palette.setColor(QPalette::WindowText, kTextColor);
    m_cancel->setPalette(palette);
    Layer::of(m_cancel)->setBackgroundColor(Qt::white);
    roundWithShadow(m_cancel);
    m_tableview->reloadData();
}

void PicAndTextActionSheet::showInView(QWidget* page) {
    Q_UNUSED(page);
    // The key window comes first and the page's own window is the fallback; with neither, the
    // sheet keeps the parent it has.
    QWidget* window = Window::keyWindow();
    if (!window && page) window = page->window();
    // setParent() hides a widget, so show() must follow it; raise() then lifts the sheet above its
    // new siblings.
    if (window) setParent(window);
    show();
    raise();
    // What lies under the finger changed: the rest of a quick double tap that opened the sheet
    // goes nowhere, not to the dimmed area that closes it.
    ActivationGuard::screenChanged();
    animeData();
}

// Each call adds another pair of recognizers, so this is to run once per sheet, as showInView()
// does.
void PicAndTextActionSheet::animeData() {
    // Only a touch on the dimmed area itself closes the sheet, not one on the panel.
    auto* dimTap = new TapGestureRecognizer(this, [this](GestureRecognizer*) { tappedCancel(); });
    dimTap->shouldReceiveTouch = [this](QWidget* touched, QPointF) { return touched == this; };
    new TapGestureRecognizer(m_cancel, [this](GestureRecognizer*) { tappedCancel(); });

    QRect rest = m_customerView->geometry();
    // The panel ends with its bottom on the sheet's bottom edge: on a screen 800 high, a 271-high
    // panel moves from top 800 to top 529.
    rest.moveTop(height() - rest.height());
    Animation::animate(kDuration, {Animation::backgroundColor(this, QColor(0, 0, 0, qRound(0.35 * 255))),
                                   Animation::frame(m_customerView, rest)});
}

void PicAndTextActionSheet::tappedCancel() {
    // A second tap during the slide would start another animation on a panel that the first one
    // deletes when it ends.
    if (m_closing) return;
    m_closing = true;
    QRect away = m_customerView->geometry();
    away.moveTop(height());
    Animation::animate(kDuration, {Animation::alpha(this, 0), Animation::frame(m_customerView, away)},
                       [this] {
                           qDeleteAll(m_customerView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
                           delete m_customerView;
                           // From here until the sheet itself is gone, customerView() returns
                           // null.
                           m_customerView = nullptr;
                           // Deferred to the event loop, because this callback still belongs to an
                           // animation of the sheet.
                           deleteLater();
                       });
}

int PicAndTextActionSheet::numberOfRowsInSection(TableView*, int) {
    return int(m_listData.size()) + (hasTitle() ? 1 : 0);
}

TableViewCell* PicAndTextActionSheet::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (hasTitle() && row == 0) {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kTitleCellIdentifier);
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Default, kTitleCellIdentifier);
        cell->textLabel()->setText(m_title);
        cell->textLabel()->setAlignment(Qt::AlignCenter);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        return cell;
    }
    auto* cell =
        dynamic_cast<ItemCell*>(tableView->dequeueReusableCellWithIdentifier(ItemCell::kReuseIdentifier));
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new ItemCell is made.
    if (!cell) cell = new ItemCell;
    // With a title, table row 1 shows list entry 0; without one, the row is the list index.
    cell->setData(m_listData.at(hasTitle() ? row - 1 : row));
    return cell;
}

std::optional<qreal> PicAndTextActionSheet::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

void PicAndTextActionSheet::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (m_closing || (hasTitle() && indexPath.row == 0)) return; // the title row takes no touches
    // Closing does not depend on the delegate: m_delegate is a QPointer, so a delegate that has
    // been destroyed reads as null, and the cast then fails just as it does for an object of
    // another type. The delegate receives the table row, so a receiver that indexes its own list
    // must subtract one when the sheet has a title.
    tappedCancel();
    if (auto* delegate = dynamic_cast<DownSheetDelegate*>(m_delegate.data()))
        delegate->didSelectIndex(indexPath.row);
}
