/*
 * Shows an animation, a line of text and a button that leads on to the next scene. loadView places
 * the widgets and connects the button, and viewDidLoad starts from those widgets to set the title
 * and the animated image.
 */
#include "PVNewCamraAddOverVC.h"

#include "CameraPages.h"
#include "SmartHomeDeviceScenes.h"
#include "platform/ui/views/Screen.h"

PVNewCamraAddOverVC::PVNewCamraAddOverVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamraAddOverVC::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    m_camaraGifImgOutlet = new AnimatedImageView(view());
    m_camaraGifImgOutlet->setObjectName(QStringLiteral("camaraGifImgOutlet"));
    // Centred by integer division: on a screen 375 wide, x is (375 - 240) / 2 = 67.
    m_camaraGifImgOutlet->setGeometry((width - 240) / 2, 60, 240, 120);
    m_camaraBindLblOutlet = new QLabel(QStringLiteral("正在绑定摄像头，请稍候"), view());
    m_camaraBindLblOutlet->setObjectName(QStringLiteral("camaraBindLblOutlet"));
    m_camaraBindLblOutlet->setAlignment(Qt::AlignCenter);
    m_camaraBindLblOutlet->setGeometry(20, 200, width - 40, 30);
    m_helpBtnOutlet = new QPushButton(QStringLiteral("查看摄像头"), view());
    m_helpBtnOutlet->setObjectName(QStringLiteral("helpBtnOutlet"));
    m_helpBtnOutlet->setStyleSheet(
        QStringLiteral("color: white; background-color: rgb(240, 131, 51); border: none;"));
    m_helpBtnOutlet->setGeometry(20, 260, width - 40, 40);
    // The outlet is read when the click arrives, not when the connection is made.
    connect(m_helpBtnOutlet, &QPushButton::clicked, this, [this] { helpBtnListern(m_helpBtnOutlet); });
}

void PVNewCamraAddOverVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("绑定设备"));
    m_camaraGifImgOutlet->setAnimatedImageNamed(QStringLiteral("SH_camaraConnect.gif"));
}

void PVNewCamraAddOverVC::helpBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Opens the scene straight from the tap, with no setup callback and no check of any binding
    // state.
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraShow);
}
