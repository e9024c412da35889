/*
 * Builds the video page as a dark 4:3 area with a row of three buttons under it, then routes the
 * taps. loadView creates the widgets and stores them in the members before wiring them, and the
 * settings and security slots push their pages by scene name through CameraPages. back looks for
 * sensor list pages on the navigation stack and hands what it finds to CameraPages::returnTo.
 */
#include "PVNewCamraShowVC.h"

#include "CameraPages.h"
#include "PVNewAnFangDeviceListVC.h"
#include "SmartHomeDeviceScenes.h"
#include "platform/ui/views/Screen.h"
#include "ui/PageOnStack.h"

#include <QLabel>

PVNewCamraShowVC::PVNewCamraShowVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamraShowVC::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    m_cameraShowViewOutlet = new QLabel(QStringLiteral("暂无视频"), view());
    m_cameraShowViewOutlet->setObjectName(QStringLiteral("cameraShowViewOutlet"));
    // The member is typed as QWidget, so the cast is needed to reach setAlignment; it holds
    // because the QLabel was created just above.
    static_cast<QLabel*>(m_cameraShowViewOutlet.data())->setAlignment(Qt::AlignCenter);
    m_cameraShowViewOutlet->setStyleSheet(
        QStringLiteral("background-color: black; color: rgb(153, 153, 153);"));
    m_cameraShowViewOutlet->setGeometry(0, 0, width, width * 3 / 4);
    // Each row points at the member to fill, so the loop can store the new button through slot. On
    // a width of 375 the video is 281 high and the buttons sit at x 0, 125 and 250, y 301.
    const std::pair<QPointer<QPushButton>*, std::pair<const char*, const char*>> buttons[] = {
        {&m_historyBtnOutlet, {"historyBtnOutlet", "历史"}},
        {&m_securityBtnOutlet, {"securityBtnOutlet", "安全防护"}},
        {&m_setBtnOutlet, {"setBtnOutlet", "功能设置"}}};
    int x = 0;
    for (const auto& [slot, names] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(names.second), view());
        button->setObjectName(QLatin1String(names.first));
        button->setStyleSheet(
            QStringLiteral("color: rgb(52, 52, 52); background-color: white; border: none;"));
        button->setGeometry(x, width * 3 / 4 + 20, width / 3, 60);
        x += width / 3;
        *slot = button;
    }
    // Connected only after the loop, because the button members are null until it has filled them.
    connect(m_historyBtnOutlet, &QPushButton::clicked, this,
            [this] { historyBtnListern(m_historyBtnOutlet); });
    connect(m_setBtnOutlet, &QPushButton::clicked, this, [this] { setBtnListern(m_setBtnOutlet); });
    connect(m_securityBtnOutlet, &QPushButton::clicked, this,
            [this] { securityBtnListern(m_securityBtnOutlet); });
}

void PVNewCamraShowVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("视频显示"));
}

void PVNewCamraShowVC::historyBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
}

void PVNewCamraShowVC::setBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraSettings);
}

void PVNewCamraShowVC::securityBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraSecurity);
}

void PVNewCamraShowVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    CameraPages::returnTo(this, PageOnStack::all<PVNewAnFangDeviceListVC>(navigationController()));
}
