/*
 * Shows a single-choice list as three sections of one row, so that each option can have a footer
 * note of its own. The choice is held as a section index: a tap stores it and reloads the table,
 * and each cell compares its section with it to decide whether it is marked. loadView creates the
 * table and registers the cell factory before viewDidLoad attaches this object as data source and
 * delegate.
 */
#include "PVNewCamaraSetAutoVC.h"

#include "CameraPages.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
// A labelWidth of 0 also turns word wrap on in viewForFooterInSection, so the long note can break
// into lines while the 200-wide ones do not wrap.
struct Footer {
    int height;
    int labelWidth; // 0: the screen width less 45
    const char* text;
};
// Indexed by section, so the order must match rowTexts(). A fourth entry would also need the
// section count and the qBound limits raised.
const Footer kFooters[] = {{70, 0, "移动侦测到异常时，启用录像，待画面恢复到正常是停止"},
                           {41, 200, "24小时启用录像"},
                           {41, 200, "任何时候都不启用录像"}};
} // namespace

PVNewCamaraSetAutoVC::PVNewCamaraSetAutoVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

QStringList PVNewCamaraSetAutoVC::rowTexts() {
    return {QStringLiteral("侦测到异常时"), QStringLiteral("24小时"), QStringLiteral("从不")};
}

void PVNewCamaraSetAutoVC::loadView() {
    PVBaseViewController::loadView();
    m_tableViewOutlet = new TableView(view());
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setBackgroundColor(QColor(250, 250, 250));
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableViewOutlet->setTableFooterView(new QWidget);
    m_tableViewOutlet->setGeometry(0, 0, Screen::width(), Screen::height() - 64);
    // cellForRowAtIndexPath casts to ChoiceCell without a check, so the factory for this
    // identifier must keep making that type.
    m_tableViewOutlet->registerCellFactory(CameraPages::kRowCell, [] { return new CameraPages::ChoiceCell; });
}

void PVNewCamaraSetAutoVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("自动录像"));
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
}

int PVNewCamaraSetAutoVC::numberOfSections(TableView* tableView) {
    Q_UNUSED(tableView);
    return 3;
}

int PVNewCamaraSetAutoVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return 1;
}

TableViewCell* PVNewCamaraSetAutoVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<CameraPages::ChoiceCell*>(
        tableView->dequeueReusableCellWithIdentifier(CameraPages::kRowCell, indexPath));
    cell->setBackgroundColor(Qt::white);
    // Text and mark are both set on every call, since a reused cell may still show another
    // section's. value() gives an empty string for an index outside the list.
    cell->setChoice(rowTexts().value(indexPath.section), indexPath.section == m_chosenRow);
    return cell;
}

std::optional<qreal> PVNewCamaraSetAutoVC::heightForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return CameraPages::kRowHeight;
}

std::optional<qreal> PVNewCamaraSetAutoVC::heightForFooterInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    // The clamp keeps the array access in range: section -1 would read entry 0 and section 5 entry
    // 2.
    return kFooters[qBound(0, section, 2)].height;
}

QWidget* PVNewCamaraSetAutoVC::viewForFooterInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    const Footer& footer = kFooters[qBound(0, section, 2)];
    const int width = Screen::width();
    // Created without a parent and returned to the caller; the label is its child and is deleted
    // with it.
    auto* view = new QWidget;
    view->resize(width, footer.height);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background-color: rgb(250, 250, 250);"));
    auto* label = new QLabel(QString::fromUtf8(footer.text), view);
    label->setObjectName(QStringLiteral("footerLabel"));
    // On a screen 375 wide the first label gets 375 - 45 = 330 and the others 200. All are 41
    // high, which leaves 29 free below the text in the 70-high footer.
    label->setGeometry(15, 0, footer.labelWidth ? footer.labelWidth : width - 45, 41);
    label->setWordWrap(footer.labelWidth == 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    return view;
}

void PVNewCamaraSetAutoVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Stores the section because the row is 0 in each of them. The reload rebuilds the cells,
    // which clears the old mark as well as setting the new one.
    m_chosenRow = indexPath.section;
    tableView->reloadData();
}
