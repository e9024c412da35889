/*
 * Serves two settings pages from one class, a sensitivity list and an alarm sound list with a
 * duration, and the page content string decides which. viewDidLoad picks the title, the choices
 * and the initial row, then connects the table and the picker to this page. A tap on a row moves
 * the chosen mark by reloading the table, while the duration panel slides up over the page and
 * writes its picks into the duration label. The string has to be set before the view loads,
 * because the choices are filled only then.
 */
#include "PVNewCamaraSecurityLingminDuVC.h"

#include "CameraPages.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"

namespace {
// Matches the 200 between kPanelShown and kPanelHidden in the header, so that the hidden panel
// lies exactly below the view.
constexpr int kSensitivityPanelHeight = 200;
constexpr int kSensitivityPickerTop = 40;
// The single row of the picker's first column.
const QString kLoop = QStringLiteral("循环播放");
} // namespace

PVNewCamaraSecurityLingminDuVC::PVNewCamaraSecurityLingminDuVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamaraSecurityLingminDuVC::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    m_scrollViewOutlet = new ScrollView(view());
    m_scrollViewOutlet->setObjectName(QStringLiteral("scrollViewOutlet"));
    m_scrollViewOutlet->setGeometry(0, 0, width, Screen::height() - 64);
    // The table and the sound area go into the scroll view's content, while the duration panel is
    // added to the page's view so that it does not scroll with them.
    QWidget* content = m_scrollViewOutlet->contentView();
    m_tableViewOutlet = new TableView(content);
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setBackgroundColor(Qt::white);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableViewOutlet->setTableFooterView(new QWidget);
    // Room for exactly three rows, the length of both choice lists; a fourth choice needs more
    // height here and a lower start for the sound area.
    m_tableViewOutlet->setGeometry(0, 10, width, 3 * CameraPages::kRowHeight);
    // cellForRowAtIndexPath casts to ChoiceCell without a check, so this identifier must keep
    // producing that type.
    m_tableViewOutlet->registerCellFactory(CameraPages::kRowCell, [] { return new CameraPages::ChoiceCell; });

    m_soundViewOutlet = new QWidget(content);
    m_soundViewOutlet->setObjectName(QStringLiteral("soundViewOutlet"));
    // Starts 10 below the table, which begins at 10 and is three rows high.
    m_soundViewOutlet->setGeometry(0, 20 + 3 * CameraPages::kRowHeight, width, 120);
    m_noSoundLblOutlet = new QLabel(QStringLiteral("选择静音时，设备报警时不发出声音"), m_soundViewOutlet);
    m_noSoundLblOutlet->setObjectName(QStringLiteral("noSoundLblOutlet"));
    m_noSoundLblOutlet->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); font-size: 12px;"));
    m_noSoundLblOutlet->setGeometry(15, 0, width - 30, 30);
    // Holds only the duration row, so that hiding it for "静音" leaves the note above it in place.
    m_soundContentViewOutlet = new QWidget(m_soundViewOutlet);
    m_soundContentViewOutlet->setObjectName(QStringLiteral("soundContentViewOutlet"));
    m_soundContentViewOutlet->setGeometry(0, 35, width, CameraPages::kRowHeight);
    QPushButton* button = nullptr;
    QLabel* label = nullptr;
    CameraPages::settingRow(m_soundContentViewOutlet, QStringLiteral("提示音时长"),
                            QStringLiteral("chooseTime"), &button, &label)
        ->setGeometry(0, 0, width, CameraPages::kRowHeight);
    label->setGeometry(width / 2, 0, width / 2 - 15, CameraPages::kRowHeight);
    // Shown until the first pick in the duration column.
    label->setText(QStringLiteral("5秒"));
    button->setGeometry(0, 0, width, CameraPages::kRowHeight);
    m_chooseTimeBtnOutlet = button;
    m_chooseTimeLblOutlet = label;

    m_chooseTimeViewOutlet = new QWidget(view());
    m_chooseTimeViewOutlet->setObjectName(QStringLiteral("chooseTimeViewOutlet"));
    m_chooseTimeViewOutlet->setAttribute(Qt::WA_StyledBackground);
    // Naming the panel in the selector keeps the white background off the picker and the button
    // inside it.
    m_chooseTimeViewOutlet->setStyleSheet(
        QStringLiteral("#chooseTimeViewOutlet { background-color: white; }"));
    m_pickerViewOutlet = new PickerView(m_chooseTimeViewOutlet);
    m_pickerViewOutlet->setObjectName(QStringLiteral("pickerViewOutlet"));
    m_pickerViewOutlet->setGeometry(0, kSensitivityPickerTop, width,
                                    kSensitivityPanelHeight - kSensitivityPickerTop);
    m_chooseTimeCancleViewOutlet = new QPushButton(QStringLiteral("确定"), m_chooseTimeViewOutlet);
    m_chooseTimeCancleViewOutlet->setObjectName(QStringLiteral("chooseTimeCancleViewOutlet"));
    m_chooseTimeCancleViewOutlet->setGeometry(width - 85, 6, 70, 28);
    connect(m_chooseTimeBtnOutlet, &QPushButton::clicked, this,
            [this] { chooseTimeBtnListern(m_chooseTimeBtnOutlet); });
    connect(m_chooseTimeCancleViewOutlet, &QPushButton::clicked, this,
            [this] { chooseTimeCancleBtnListern(m_chooseTimeCancleViewOutlet); });
}

// Any content string other than "2", an empty one included, gives the sensitivity page.
void PVNewCamaraSecurityLingminDuVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    if (isSoundPage()) {
        setTitle(QStringLiteral("设备提示音"));
        m_contentMsgArr = {QStringLiteral("静音"), QStringLiteral("汪汪声"), QStringLiteral("报警声")};
        // Row 1 is "汪汪声". Since this is not row 0, the duration row may start out visible.
        m_chosenRow = 1;
    } else {
        setTitle(QStringLiteral("灵敏度"));
        m_contentMsgArr = {QStringLiteral("高"), QStringLiteral("中"), QStringLiteral("低")};
        m_chosenRow = 0;
    }
    // The sensitivity page hides the whole sound area, and with it the only button that opens the
    // duration panel.
    m_soundViewOutlet->setVisible(isSoundPage());
    // Row numbers run one behind the seconds: row 0 is "1秒" and row 14 is "15秒". The loop appends,
    // so it relies on the list being empty beforehand.
    for (int second = 1; second <= 15; ++second)
        m_chooseTimeContentMsgArr << QStringLiteral("%1秒").arg(second);
    Bootstrap::addDefaultStyleWithHighlighted(m_chooseTimeCancleViewOutlet, true, 2);
    m_chooseTimeViewOutlet->setGeometry(panelFrame(m_chooseTimeViewLocation));
    // Both lists are complete by now, so the table and the picker can ask for their rows as soon
    // as they are connected.
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
    m_pickerViewOutlet->setDataSource(this);
    m_pickerViewOutlet->setDelegate(this);
}

// Location 0 rests the panel on the view's bottom edge and a negative one pushes it down: in a
// view 600 high, -200 gives a top of 600, just below the visible area.
QRect PVNewCamaraSecurityLingminDuVC::panelFrame(int location) {
    return {0, view()->height() - kSensitivityPanelHeight - location, view()->width(),
            kSensitivityPanelHeight};
}

// Records the target before the animation starts and raises the panel so that it slides over the
// scroll view.
void PVNewCamaraSecurityLingminDuVC::slidePanel(int to) {
    m_chooseTimeViewLocation = to;
    m_chooseTimeViewOutlet->raise();
    Animation::animate(CameraPages::kPanelSlide, {Animation::frame(m_chooseTimeViewOutlet, panelFrame(to))});
}

void PVNewCamaraSecurityLingminDuVC::chooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // The choices cannot be changed while the panel is open; chooseTimeCancleBtnListern enables
    // the table again, so every way of closing the panel must do the same.
    m_tableViewOutlet->setEnabled(false);
    slidePanel(kPanelShown);
}

void PVNewCamaraSecurityLingminDuVC::chooseTimeCancleBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_tableViewOutlet->setEnabled(true);
    // There is nothing to apply here, because didSelectRow updates the label with each pick.
    slidePanel(kPanelHidden);
}

int PVNewCamaraSecurityLingminDuVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(m_contentMsgArr.size());
}

TableViewCell* PVNewCamaraSecurityLingminDuVC::cellForRowAtIndexPath(TableView* tableView,
                                                                     const IndexPath& indexPath) {
    auto* cell = static_cast<CameraPages::ChoiceCell*>(
        tableView->dequeueReusableCellWithIdentifier(CameraPages::kRowCell, indexPath));
    // The mark is worked out afresh from m_chosenRow for each cell, so a reused cell does not keep
    // the mark of its former row.
    cell->setChoice(m_contentMsgArr.value(indexPath.row), indexPath.row == m_chosenRow);
    return cell;
}

std::optional<qreal> PVNewCamaraSecurityLingminDuVC::heightForRowAtIndexPath(TableView* tableView,
                                                                             const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return CameraPages::kRowHeight;
}

void PVNewCamaraSecurityLingminDuVC::didSelectRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    // Set before the reload below, which reads it to mark the new row and unmark the old one.
    m_chosenRow = indexPath.row;
    // "静音" plays nothing, so it has no duration.
    if (isSoundPage()) m_soundContentViewOutlet->setVisible(m_chosenRow != 0);
    tableView->reloadData();
}

int PVNewCamaraSecurityLingminDuVC::numberOfComponentsInPickerView(PickerView* pickerView) {
    Q_UNUSED(pickerView);
    // The fixed loop text on the left and the seconds on the right.
    return 2;
}

int PVNewCamaraSecurityLingminDuVC::numberOfRowsInComponent(PickerView* pickerView, int component) {
    Q_UNUSED(pickerView);
    // The left column has one row, so only the seconds offer a choice.
    return component == 0 ? 1 : int(m_chooseTimeContentMsgArr.size());
}

QWidget* PVNewCamaraSecurityLingminDuVC::viewForRow(PickerView* pickerView, int row, int component,
                                                    QWidget* reusingView) {
    Q_UNUSED(pickerView);
    // The reusable view is handed on to pickerLabel, and the left column shows the loop text
    // whatever the row.
    return CameraPages::pickerLabel(reusingView,
                                    component == 0 ? kLoop : m_chooseTimeContentMsgArr.value(row));
}

void PVNewCamaraSecurityLingminDuVC::didSelectRow(PickerView* pickerView, int row, int component) {
    Q_UNUSED(pickerView);
    // Picks in column 0 are ignored, as its one row changes nothing. Row 9 of column 1 sets the
    // label to "10秒".
    if (component == 1) m_chooseTimeLblOutlet->setText(m_chooseTimeContentMsgArr.value(row));
}
