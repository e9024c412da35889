/*
 * Shows a table with one title row and seven weekday rows, and switches days on and off in a flag
 * list that the page shares with its opener. loadView builds the table and registers a factory for
 * each kind of row; viewDidLoad then styles it and makes the page its data source and delegate.
 * Because of the title, a day's table row is one more than its index in the list, so drawing and
 * tapping both subtract 1. A tap writes into the shared list and reloads the table, which draws
 * the marks from that list again.
 */
#include "PVNewDefineTimeSceneRepeatVC.h"

#include "SmartHomeForm.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QEvent>
#include <QLabel>

namespace {
const QString kTitleCell = QStringLiteral("titleCell");
const QString kContentCell = QStringLiteral("contentCell");
const QString kChosen = QStringLiteral("1");
const QString kNotChosen = QStringLiteral("0");
constexpr int kMargin = 15;
constexpr int kDayMarkSide = 20;

// A day: its name (tag 1000) at the left, its chosen picture (tag 1001) at the right.
class DayRow final : public TableViewCell {
public:
    DayRow()
        : TableViewCell(Style::Default, kContentCell) {
        setBackgroundColor(Qt::transparent);
        setSelectionStyle(SelectionStyle::None);
        m_name = new QLabel(contentView());
        m_name->setObjectName(QStringLiteral("dayName"));
        m_name->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
        Tag::set(m_name, 1000);
        m_mark = new QLabel(contentView());
        m_mark->setObjectName(QStringLiteral("dayMark"));
        m_mark->setScaledContents(true);
        Tag::set(m_mark, 1001);
    }
    // Rows are reused for other days, so name and picture are both replaced here. The picture's
    // name is kept as a property because the pixmap does not tell which image it came from.
    void setDay(const QString& name, const QString& image) {
        m_name->setText(name);
        m_mark->setPixmap(Image::named(image));
        m_mark->setProperty("imageName", image);
    }
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        // In an area of 375 by 41 the name starts at x 15 and is 187 wide, and the mark sits at x
        // 375 - 15 - 20 = 340 and y (41 - 20) / 2 = 10.
        const QRect area = contentView()->rect();
        m_name->setGeometry(kMargin, 0, area.width() / 2, area.height());
        m_mark->setGeometry(area.width() - kMargin - kDayMarkSide, (area.height() - kDayMarkSide) / 2,
                            kDayMarkSide, kDayMarkSide);
    }

private:
    QLabel* m_name;
    QLabel* m_mark;
};

// The title row: what the days are for.
class TitleRow final : public TableViewCell {
public:
    TitleRow()
        : TableViewCell(Style::Default, kTitleCell) {
        setBackgroundColor(Qt::transparent);
        setSelectionStyle(SelectionStyle::None);
        m_text = new QLabel(QStringLiteral("每周重复"), contentView());
        m_text->setObjectName(QStringLiteral("titleText"));
        m_text->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    }
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        m_text->setGeometry(contentView()->rect().adjusted(kMargin, 0, -kMargin, 0));
    }

private:
    QLabel* m_text;
};
} // namespace

PVNewDefineTimeSceneRepeatVC::PVNewDefineTimeSceneRepeatVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewDefineTimeSceneRepeatVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    SmartHomeForm::paintPageGrey(root);
    m_tableViewOutlet = new TableView(root);
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->registerCellFactory(kTitleCell, [] { return new TitleRow; });
    m_tableViewOutlet->registerCellFactory(kContentCell, [] { return new DayRow; });
}

void PVNewDefineTimeSceneRepeatVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("重复"));
    m_tableViewOutlet->setBackgroundColor(Qt::transparent);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableViewOutlet->setTableFooterView(new QWidget);
    m_tableViewOutlet->setGeometry(view()->rect());
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
}

bool PVNewDefineTimeSceneRepeatVC::eventFilter(QObject* watched, QEvent* event) {
    // The table has a fixed frame, so a resize of the page's view must set it again. The event
    // still goes on to the base class.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize && m_tableViewOutlet)
        m_tableViewOutlet->setGeometry(view()->rect());
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewDefineTimeSceneRepeatVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (!m_block) return;
    // The list is handed over before the pop, while this page is still on the navigation stack. It
    // is the same shared object that was set with setTimePriodArr, or null if none was set.
    m_block(m_timePriodArr);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

int PVNewDefineTimeSceneRepeatVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(kDayNames.size()) + 1;
}

TableViewCell* PVNewDefineTimeSceneRepeatVC::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    if (indexPath.row == 0) return tableView->dequeueReusableCellWithIdentifier(kTitleCell, indexPath);
    // The cast relies on loadView having registered a DayRow factory for kContentCell.
    auto* row = static_cast<DayRow*>(tableView->dequeueReusableCellWithIdentifier(kContentCell, indexPath));
    const int day = indexPath.row - 1;
    // Without a list no day is shown as chosen. The comparison is with "0", the same one that a
    // tap uses, so the picture and the next switch agree.
    const bool chosen = m_timePriodArr && m_timePriodArr->value(day) != kNotChosen;
    row->setDay(kDayNames.value(day), chosen ? kChosenImage : kNotChosenImage);
    return row;
}

std::optional<qreal> PVNewDefineTimeSceneRepeatVC::heightForRowAtIndexPath(TableView* tableView,
                                                                           const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    return indexPath.row == 0 ? kTitleRowHeight : kDayRowHeight;
}

void PVNewDefineTimeSceneRepeatVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    const int day = indexPath.row - 1;
    // The title row takes no tap.
    if (day < 0 || day >= kDayNames.size() || !m_timePriodArr || day >= m_timePriodArr->size()) return;
    QString& flag = (*m_timePriodArr)[day];
    // A flag of "0" becomes "1" and any other text becomes "0". Tapping row 1 switches index 0,
    // Sunday; row 7 switches index 6, Saturday.
    flag = flag == kNotChosen ? kChosen : kNotChosen;
    tableView->reloadData();
}
