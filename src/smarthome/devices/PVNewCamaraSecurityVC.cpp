/*
 * Builds a settings page on which a switch shows or collapses a block of three tappable rows.
 * loadView creates the widgets and connects their signals; viewDidLoad then places the switch and
 * puts the page in its off state, so it relies on the widgets being there. The first two rows open
 * the same scene and differ only in the string they hand it, while the third hands over the page's
 * own list of day flags.
 */
#include "PVNewCamaraSecurityVC.h"

#include "CameraPages.h"
#include "PVNewCamaraSecurityAlarmTimeVC.h"
#include "PVNewCamaraSecurityLingminDuVC.h"
#include "SmartHomeDeviceScenes.h"
#include "platform/ui/views/Screen.h"

PVNewCamaraSecurityVC::PVNewCamaraSecurityVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamaraSecurityVC::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    auto* switchRow = new QWidget(view());
    switchRow->setAttribute(Qt::WA_StyledBackground);
    switchRow->setStyleSheet(QStringLiteral("background-color: white;"));
    switchRow->setGeometry(0, 10, width, CameraPages::kRowHeight);
    auto* caption = new QLabel(QStringLiteral("移动侦测报警"), switchRow);
    caption->setGeometry(15, 0, 200, CameraPages::kRowHeight);
    m_switchBtnOutlet = new Switch(switchRow);
    m_switchBtnOutlet->setObjectName(QStringLiteral("switchBtnOutlet"));
    m_contentViewOutlet = new QWidget(view());
    m_contentViewOutlet->setObjectName(QStringLiteral("contentViewOutlet"));
    // Each entry carries the addresses of the two members it fills, so the loop can build a row
    // and store its button and label without a case for each row.
    const std::tuple<const char*, const char*, QPointer<QPushButton>*, QPointer<QLabel>*> rows[] = {
        {"灵敏度", "lingmindu", &m_lingminduBtnOutlet, &m_lingminduLblOutlet},
        {"设备提示音", "noSound", &m_noSoundBtnOutlet, &m_noSoundLblOutlet},
        {"报警时间段", "alarmTime", &m_alarmTimeBtnOutlet, &m_alarmTimeLblOutlet}};
    int y = 0;
    for (const auto& [text, stem, button, label] : rows) {
        QPushButton* rowButton = nullptr;
        QLabel* rowLabel = nullptr;
        CameraPages::settingRow(m_contentViewOutlet, QString::fromUtf8(text), QLatin1String(stem), &rowButton,
                                &rowLabel)
            ->setGeometry(0, y, width, CameraPages::kRowHeight);
        rowLabel->setGeometry(width / 2, 0, width / 2 - 15, CameraPages::kRowHeight);
        rowButton->setGeometry(0, 0, width, CameraPages::kRowHeight);
        *button = rowButton;
        *label = rowLabel;
        // The extra unit leaves a thin gap between rows: they start at 0, kRowHeight + 1 and 2 *
        // (kRowHeight + 1).
        y += CameraPages::kRowHeight + 1;
    }
    connect(m_switchBtnOutlet, &Switch::valueChanged, this, [this] { switchBtnListern(m_switchBtnOutlet); });
    connect(m_lingminduBtnOutlet, &QPushButton::clicked, this,
            [this] { lingminduBtnListern(m_lingminduBtnOutlet); });
    connect(m_noSoundBtnOutlet, &QPushButton::clicked, this,
            [this] { noSoundBtnListern(m_noSoundBtnOutlet); });
    connect(m_alarmTimeBtnOutlet, &QPushButton::clicked, this,
            [this] { alarmTimeBtnListern(m_alarmTimeBtnOutlet); });
}

void PVNewCamaraSecurityVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("安全防护"));
    // The list is created here, so timePriodArr() is null until the view has loaded.
    m_timePriodArr = std::make_shared<QStringList>(QStringList(7, QStringLiteral("0")));
    m_switchBtnOutlet->setOnTintColor(QColor(100, 135, 250));
    m_switchBtnOutlet->setScale(0.725, 0.677);
    // Comes after the scaling because the position is worked out from the switch's own size: its
    // right edge ends 15 short of the page's, and it is centred in the row's height.
    m_switchBtnOutlet->move(view()->width() - 15 - m_switchBtnOutlet->width(),
                            (CameraPages::kRowHeight - m_switchBtnOutlet->height()) / 2);
    m_switchBtnOutlet->setOn(false);
    // Called directly so that the block starts collapsed whether or not setOn(false) emits
    // valueChanged.
    showContent(false);
}

// Keeps the stored height, the geometry and the visibility in step; change them only through here.
// The block starts 10 below the switch row and is kContentHeight or 0 high.
void PVNewCamaraSecurityVC::showContent(bool shown) {
    m_contentViewHeight = shown ? kContentHeight : 0;
    m_contentViewOutlet->setGeometry(0, 10 + CameraPages::kRowHeight + 10, view()->width(),
                                     m_contentViewHeight);
    m_contentViewOutlet->setVisible(shown);
}

void PVNewCamaraSecurityVC::switchBtnListern(Switch* sender) {
    // Follows the switch's actual state instead of flipping a flag, so a repeated signal cannot
    // put the two out of step.
    showContent(sender->isOn());
}

void PVNewCamaraSecurityVC::openChoices(const QString& pageContent) {
    // The string is captured by value, so the callback does not depend on the caller's argument
    // still existing. A page of another type fails the cast and is left as it is.
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraSensitivity, [pageContent](ViewController* page) {
        if (auto* choices = qobject_cast<PVNewCamaraSecurityLingminDuVC*>(page))
            choices->setPageContentStr(pageContent);
    });
}

void PVNewCamaraSecurityVC::lingminduBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    openChoices(QStringLiteral("1"));
}

void PVNewCamaraSecurityVC::noSoundBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    openChoices(QStringLiteral("2"));
}

void PVNewCamaraSecurityVC::alarmTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Copies the pointer, not the list: the callback passes on the very QStringList this page
    // holds and keeps it alive without capturing the page.
    const Flags flags = m_timePriodArr;
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraAlarmTime, [flags](ViewController* page) {
        if (auto* period = qobject_cast<PVNewCamaraSecurityAlarmTimeVC*>(page))
            period->setTimePriodArr(flags);
    });
}
