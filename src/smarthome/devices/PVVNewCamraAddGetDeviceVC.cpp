/*
 * Shows the instructions for joining the camera's hotspot and holds the resident here until the
 * phone's Wi-Fi name carries the mark. loadView() builds the widgets, viewDidLoad() styles them,
 * and viewWillAppear() sets the state of Next, so the three depend on running in that order. The
 * camera's name comes in through setDeviceName() and is handed to the Wi-Fi step when Next is
 * clicked.
 */
#include "PVVNewCamraAddGetDeviceVC.h"

#include "CameraPages.h"
#include "SmartHomeDeviceScenes.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"

#include <QLabel>

PVVNewCamraAddGetDeviceVC::PVVNewCamraAddGetDeviceVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVVNewCamraAddGetDeviceVC::loadView() {
    // The base class goes first because the widgets below take view() as their parent.
    PVBaseViewController::loadView();
    const int width = Screen::width();
    m_scrollViewOutlet = new ScrollView(view());
    m_scrollViewOutlet->setObjectName(QStringLiteral("scrollViewOutlet"));
    m_scrollViewOutlet->setGeometry(0, 0, width, 480);
    auto* steps =
        new QLabel(QStringLiteral("1. 接通摄像头电源，等待指示灯蓝灯闪烁；\n\n"
                                  "2. 打开手机的“设置 → 无线局域网”，连接名称以“QOB_”开头的摄像头热点；\n\n"
                                  "3. 连接成功后回到本页，点击“下一步”。"),
                   m_scrollViewOutlet->contentView());
    steps->setWordWrap(true);
    steps->setGeometry(20, 20, width - 40, 200);
    steps->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
    // The label ends at 20 + 200 = 220, so 240 leaves 20 below it; that is less than the scroll
    // view's own height of 480.
    m_scrollViewOutlet->setContentSize(QSizeF(width, 240));
    m_helpBtnOutlet = new QPushButton(QStringLiteral("指示灯状态说明"), view());
    m_helpBtnOutlet->setObjectName(QStringLiteral("helpBtnOutlet"));
    m_helpBtnOutlet->setFlat(true);
    m_helpBtnOutlet->setStyleSheet(QStringLiteral("color: rgb(100, 135, 250); border: none;"));
    m_helpBtnOutlet->setGeometry(20, 490, width - 40, 30);
    m_nextBtnOutlet = new QPushButton(QStringLiteral("下一步"), view());
    m_nextBtnOutlet->setObjectName(QStringLiteral("nextBtnOutlet"));
    m_nextBtnOutlet->setStyleSheet(
        QStringLiteral("color: white; background-color: rgb(240, 131, 51); border: none;"));
    m_nextBtnOutlet->setGeometry(20, 530, width - 40, 40);
    connect(m_nextBtnOutlet, &QPushButton::clicked, this, [this] { nextBtnListern(m_nextBtnOutlet); });
    connect(m_helpBtnOutlet, &QPushButton::clicked, this, [this] { helpBtnListern(m_helpBtnOutlet); });
}

void PVVNewCamraAddGetDeviceVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("连接到设备"));
    Bootstrap::addDefaultStyleWithHighlighted(m_nextBtnOutlet, true, 3);
}

void PVVNewCamraAddGetDeviceVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    const QString ssid = PVSHCommonMSg::share()->getWifiSSID();
    // An empty name counts as not being on the hotspot. The mark may stand anywhere in the name:
    // "QOB_12" passes, "qob_12" does not.
    const bool onHotspot = !ssid.isEmpty() && ssid.contains(kHotspotMark, Qt::CaseSensitive);
    m_nextBtnOutlet->setEnabled(onHotspot);
    Animation::setAlpha(m_nextBtnOutlet, onHotspot ? 1.0 : 0.5);
}

void PVVNewCamraAddGetDeviceVC::nextBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Copied so that the block handed to push() carries its own name and does not read this page's
    // member.
    const QString name = m_deviceName;
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraWifi, [name](ViewController* page) {
        // The new page arrives as a plain ViewController, so the cast looks for the inputs
        // interface beside it; a page without that interface simply gets no name.
        if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) inputs->setDeviceName(name);
    });
}

void PVVNewCamraAddGetDeviceVC::helpBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraHelp);
}

// Pops nothing here: the question and what follows from its answer belong to CameraPages.
void PVVNewCamraAddGetDeviceVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    CameraPages::askBeforeLeaving(this);
}
