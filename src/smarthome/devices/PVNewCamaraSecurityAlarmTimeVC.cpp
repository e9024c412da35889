/*
 * Lets the user set a start time, an end time and repeat days, with one picker panel serving both
 * times. Tapping a time row records which time is being edited, moves the picker to the time shown
 * and slides the panel up; each pick is then written straight into that row's labels. The labels
 * themselves hold the chosen times, as no other field does. The repeat days live in a shared flag
 * list that is handed to the weekday page and comes back through a callback.
 */
#include "PVNewCamaraSecurityAlarmTimeVC.h"

#include "CameraPages.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Screen.h"
#include "smarthome/pages/PVNewDefineTimeSceneRepeatVC.h"
#include "smarthome/pages/SmartHomePagesScenes.h"
#include "ui/Bootstrap.h"

namespace {
// Equals the distance between kPanelShown and kPanelHidden in the header; change them together, or
// the hidden panel will stay partly visible or rest too far down.
constexpr int kPanelHeight = 200;
constexpr int kPickerTop = 40;

// Gives the texts from 0 to count - 1, padded to two digits, so the row number is also the value:
// row 8 is "08".
QStringList twoDigits(int count) {
    QStringList list;
    for (int n = 0; n < count; ++n)
        list << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return list;
}

// The name becomes the object name, and the label takes the full row height so that its text is
// centred vertically.
QLabel* timeLabel(QWidget* parent, const char* name, const QString& text, int x) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); font-size: 16px;"));
    label->setGeometry(x, 0, 30, CameraPages::kRowHeight);
    return label;
}
} // namespace

PVNewCamaraSecurityAlarmTimeVC::PVNewCamaraSecurityAlarmTimeVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamaraSecurityAlarmTimeVC::loadView() {
    PVBaseViewController::loadView();
    // Each table entry holds pointers to the members to fill, so one loop can build both rows and
    // still store each label and button in its own field.
    const int width = Screen::width();
    // The start and end rows: caption, hour ":" minute, a button over the row.
    const std::tuple<const char*, QPointer<QLabel>*, QPointer<QLabel>*, QPointer<QPushButton>*, const char*,
                     const char*, const char*, const char*>
        rows[] = {{"开始时间", &m_startHour, &m_startMinute, &m_chooseStartTimeBtnOutlet,
                   "startTimeHourLblOutlet", "startTimeMiniteLblOutlet", "chooseStartTimeBtnOutlet", "08"},
                  {"结束时间", &m_endHour, &m_endMinute, &m_chooseEndTimeBtnOutlet, "endTimeHourLblOutlet",
                   "endTimeMiniteLblOutlet", "chooseEndTimeBtnOutlet", "18"}};
    // The first row starts at 10 and each next one follows after the row height plus a gap of 1.
    int y = 10;
    for (const auto& [caption, hour, minute, button, hourName, minuteName, buttonName, hourText] : rows) {
        QPushButton* rowButton = nullptr;
        QLabel* unused = nullptr;
        QWidget* row =
            CameraPages::settingRow(view(), QString::fromUtf8(caption), QString(), &rowButton, &unused);
        row->setGeometry(0, y, width, CameraPages::kRowHeight);
        // settingRow also supplies a value label, which gives way here to separate hour and minute
        // labels.
        unused->hide();
        *hour = timeLabel(row, hourName, QString::fromLatin1(hourText), width - 95);
        auto* colon = new QLabel(QStringLiteral(":"), row);
        colon->setGeometry(width - 63, 0, 10, CameraPages::kRowHeight);
        *minute = timeLabel(row, minuteName, QStringLiteral("00"), width - 50);
        rowButton->setObjectName(QLatin1String(buttonName));
        rowButton->setGeometry(0, 0, width, CameraPages::kRowHeight);
        // The labels are created after the button and would lie over it; raising it lets a tap
        // anywhere on the row reach it.
        rowButton->raise();
        *button = rowButton;
        y += CameraPages::kRowHeight + 1;
    }
    QPushButton* repeatButton = nullptr;
    QLabel* repeatLabel = nullptr;
    CameraPages::settingRow(view(), QStringLiteral("重复"), QStringLiteral("chooseRepret"), &repeatButton,
                            &repeatLabel)
        ->setGeometry(0, y + 10, width, CameraPages::kRowHeight);
    // Unlike the time rows, this row keeps the value label from settingRow, widened to make room
    // for several weekdays.
    repeatLabel->setObjectName(QStringLiteral("repretLblOutlet"));
    repeatLabel->setText(QStringLiteral("永不"));
    repeatLabel->setGeometry(width / 2 - 40, 0, width / 2 + 25, CameraPages::kRowHeight);
    repeatButton->setGeometry(0, 0, width, CameraPages::kRowHeight);
    m_chooseRepretBtnOutlet = repeatButton;
    m_repretLblOutlet = repeatLabel;

    m_chooseTimeView = new QWidget(view());
    m_chooseTimeView->setObjectName(QStringLiteral("chooseTimeView"));
    m_chooseTimeView->setAttribute(Qt::WA_StyledBackground);
    // The selector limits the white background to the panel itself, so the controls inside it are
    // not restyled.
    m_chooseTimeView->setStyleSheet(QStringLiteral("#chooseTimeView { background-color: white; }"));
    m_chooseTimeLblOutlet = new QLabel(QStringLiteral("开始时间"), m_chooseTimeView);
    m_chooseTimeLblOutlet->setObjectName(QStringLiteral("chooseTimeLblOutlet"));
    m_chooseTimeLblOutlet->setGeometry(15, 6, 150, 28);
    m_chooseTimePickerOutlet = new PickerView(m_chooseTimeView);
    m_chooseTimePickerOutlet->setObjectName(QStringLiteral("chooseTimePickerOutlet"));
    m_chooseTimePickerOutlet->setGeometry(0, kPickerTop, width, kPanelHeight - kPickerTop);
    m_cancleChooseTimeBtnOutlet = new QPushButton(QStringLiteral("确定"), m_chooseTimeView);
    m_cancleChooseTimeBtnOutlet->setObjectName(QStringLiteral("cancleChooseTimeBtnOutlet"));
    m_cancleChooseTimeBtnOutlet->setGeometry(width - 85, 6, 70, 28);

    connect(m_chooseStartTimeBtnOutlet, &QPushButton::clicked, this,
            [this] { chooseStartTimeBtnListern(m_chooseStartTimeBtnOutlet); });
    connect(m_chooseEndTimeBtnOutlet, &QPushButton::clicked, this,
            [this] { chooseEndTimeBtnListern(m_chooseEndTimeBtnOutlet); });
    connect(m_chooseRepretBtnOutlet, &QPushButton::clicked, this,
            [this] { chooseRepretBtnListern(m_chooseRepretBtnOutlet); });
    connect(m_cancleChooseTimeBtnOutlet, &QPushButton::clicked, this,
            [this] { cancleChooseTimeBtnListern(m_cancleChooseTimeBtnOutlet); });
}

// Fills the lists before the picker is given its data source, since the picker's row counts come
// from them.
void PVNewCamaraSecurityAlarmTimeVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("报警时间段"));
    m_hourMsgArr = twoDigits(24);
    m_miniteMsgArr = twoDigits(60);
    m_choosingStart = true;
    // A list set before the view loads is kept; otherwise the page starts with seven "0" flags of
    // its own.
    if (!m_timePriodArr) m_timePriodArr = std::make_shared<QStringList>(QStringList(7, QStringLiteral("0")));
    Bootstrap::addDefaultStyleWithHighlighted(m_cancleChooseTimeBtnOutlet, true, 2);
    m_chooseTimeView->setGeometry(panelFrame(m_chooseTimeViewLocation));
    m_chooseTimePickerOutlet->setDataSource(this);
    m_chooseTimePickerOutlet->setDelegate(this);
}

// The location is the offset of the panel's bottom edge above the view's bottom. With a view
// height of 500, location 0 puts the top at 300, and -200 puts it at 500, just out of sight.
QRect PVNewCamaraSecurityAlarmTimeVC::panelFrame(int location) {
    return {0, view()->height() - kPanelHeight - location, view()->width(), kPanelHeight};
}

// The new location is stored at once, so chooseTimeViewLocation already reports the target while
// the panel is still moving. Raising the panel keeps it above the setting rows.
void PVNewCamaraSecurityAlarmTimeVC::slidePanel(int to) {
    m_chooseTimeViewLocation = to;
    m_chooseTimeView->raise();
    Animation::animate(CameraPages::kPanelSlide, {Animation::frame(m_chooseTimeView, panelFrame(to))});
}

void PVNewCamaraSecurityAlarmTimeVC::openPanel(bool start) {
    // Decides which labels didSelectRow writes to, so it is set before the picker is touched.
    m_choosingStart = start;
    m_chooseTimeLblOutlet->setText(start ? QStringLiteral("开始时间") : QStringLiteral("结束时间"));
    // A label without a number opens on row 0.
    const int hour = (start ? m_startHour : m_endHour)->text().toInt();
    const int minute = (start ? m_startMinute : m_endMinute)->text().toInt();
    // Component 0 holds the hours and 1 the minutes. The bounds are the last rows of each list, so
    // a label showing "18" opens on row 18.
    m_chooseTimePickerOutlet->selectRow(qBound(0, hour, 23), 0, true);
    m_chooseTimePickerOutlet->selectRow(qBound(0, minute, 59), 1, true);
    slidePanel(kPanelShown);
}

void PVNewCamaraSecurityAlarmTimeVC::chooseStartTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    openPanel(true);
}

void PVNewCamaraSecurityAlarmTimeVC::chooseEndTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    openPanel(false);
}

void PVNewCamaraSecurityAlarmTimeVC::cancleChooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Only closes the panel: didSelectRow has already put each pick into the labels.
    slidePanel(kPanelHidden);
}

void PVNewCamaraSecurityAlarmTimeVC::chooseRepretBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // The callback handed to the weekday page may run after this page is gone, so it holds a
    // guarded pointer that turns null instead of a plain this.
    QPointer<PVNewCamaraSecurityAlarmTimeVC> self(this);
    const Flags flags = m_timePriodArr;
    CameraPages::push(this, SmartHomePagesScenes::kRepeatDays, [self, flags](ViewController* page) {
        auto* days = qobject_cast<PVNewDefineTimeSceneRepeatVC*>(page);
        // Any other kind of page is left as it is, without flags or callback.
        if (!days) return;
        days->setTimePriodArr(flags);
        days->setBlock([self](const PVNewDefineTimeSceneRepeatVC::Flags& chosen) {
            if (!self || !chosen) return;
            // Takes over the list handed back, so the next visit to the weekday page starts from
            // these days, and the label text is derived from the same list.
            self->m_timePriodArr = chosen;
            self->m_repretLblOutlet->setText(PVSHCommonMSg::share()->timePriodArrToWeek(*chosen));
        });
    });
}

int PVNewCamaraSecurityAlarmTimeVC::numberOfComponentsInPickerView(PickerView* pickerView) {
    Q_UNUSED(pickerView);
    return 2;
}

int PVNewCamaraSecurityAlarmTimeVC::numberOfRowsInComponent(PickerView* pickerView, int component) {
    Q_UNUSED(pickerView);
    // Gives 24 rows for the hours and 60 for the minutes once viewDidLoad has filled the lists.
    return int(component == 0 ? m_hourMsgArr.size() : m_miniteMsgArr.size());
}

QWidget* PVNewCamaraSecurityAlarmTimeVC::viewForRow(PickerView* pickerView, int row, int component,
                                                    QWidget* reusingView) {
    Q_UNUSED(pickerView);
    // The view offered for reuse is passed on to pickerLabel; a row outside the list gives an
    // empty text.
    return CameraPages::pickerLabel(reusingView, (component == 0 ? m_hourMsgArr : m_miniteMsgArr).value(row));
}

// Only the label of the wheel that moved changes. With the end time open, row 30 of component 1
// sets the end minute to "30" and leaves the hour alone.
void PVNewCamaraSecurityAlarmTimeVC::didSelectRow(PickerView* pickerView, int row, int component) {
    Q_UNUSED(pickerView);
    QLabel* target = component == 0 ? (m_choosingStart ? m_startHour : m_endHour)
                                    : (m_choosingStart ? m_startMinute : m_endMinute);
    target->setText((component == 0 ? m_hourMsgArr : m_miniteMsgArr).value(row));
}
