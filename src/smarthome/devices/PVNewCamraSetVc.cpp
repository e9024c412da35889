/*
 * Builds a scrolling menu of settings rows from a table that pairs each caption with an optional
 * handler. loadView lays out the rows, a note and a button in one column, with a running y that
 * finally gives the scrollable height. Rows with a handler push their own scene through
 * CameraPages::push; viewDidLoad fills in the title, the note and the button's style.
 */
#include "PVNewCamraSetVc.h"

#include "CameraPages.h"
#include "SmartHomeDeviceScenes.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"

PVNewCamraSetVc::PVNewCamraSetVc(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamraSetVc::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    auto* scroll = new ScrollView(view());
    scroll->setObjectName(QStringLiteral("contentScrollView"));
    scroll->setGeometry(0, 0, width, Screen::height() - 64);
    // Rows, note and button are parented to this widget, not to the page's view, so that they
    // scroll together.
    QWidget* content = scroll->contentView();
    // Caption, outlet stem and the row's action (none: the row does nothing).
    using Action = void (PVNewCamraSetVc::*)(QPushButton*);
    // A handler is stored as a member function pointer, so a new row with an action needs a method
    // of the same signature; nullptr leaves the row without a connection.
    const std::tuple<const char*, const char*, Action> rows[] = {
        {"设备名称", "deviceName", &PVNewCamraSetVc::deviceNameBtnListern},
        {"设备位置", "deviceLocation", nullptr},
        {"设备信息", "deviceMsg", &PVNewCamraSetVc::deviceMsgBtnListern},
        {"WiFi", "wifi", nullptr},
        {"录像设置", "deviceLuxiang", &PVNewCamraSetVc::deviceLuxiangBtnListern},
        {"存储卡", "deviceSD", nullptr},
        {"视频设置", "deviceshiPing", nullptr}};
    int y = 10;
    for (const auto& [caption, stem, action] : rows) {
        QPushButton* button = nullptr;
        QLabel* label = nullptr;
        CameraPages::settingRow(content, QString::fromUtf8(caption), QLatin1String(stem), &button, &label)
            ->setGeometry(0, y, width, CameraPages::kRowHeight);
        label->setGeometry(width / 2, 0, width / 2 - 15, CameraPages::kRowHeight);
        button->setGeometry(0, 0, width, CameraPages::kRowHeight);
        // A plain copy is needed because a structured binding cannot be captured by a lambda in
        // C++17.
        const Action act = action;
        // Capturing the raw button pointer is sound, as the connection ends with the button that
        // sends the signal.
        if (act) connect(button, &QPushButton::clicked, this, [this, button, act] { (this->*act)(button); });
        y += CameraPages::kRowHeight + 1;
    }
    m_deviceshidianLblOutlet = new QLabel(content);
    m_deviceshidianLblOutlet->setObjectName(QStringLiteral("deviceshidianLblOutlet"));
    m_deviceshidianLblOutlet->setWordWrap(true);
    m_deviceshidianLblOutlet->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); font-size: 12px;"));
    // After seven rows y is 10 + 7 * (kRowHeight + 1). The note covers y + 5 to y + 45, so moving
    // on by 55 leaves 10 free above the button.
    m_deviceshidianLblOutlet->setGeometry(15, y + 5, width - 30, 40);
    y += 55;
    m_devicejiechuBindBtnOutlet = new QPushButton(QStringLiteral("解除绑定"), content);
    m_devicejiechuBindBtnOutlet->setObjectName(QStringLiteral("devicejiechuBindBtnOutlet"));
    m_devicejiechuBindBtnOutlet->setStyleSheet(
        QStringLiteral("color: white; background-color: rgb(245, 98, 44); border: none;"));
    m_devicejiechuBindBtnOutlet->setGeometry(20, y, width - 40, 40);
    // Must come last, when y is the button's top: its 40 of height plus a margin of 20 make the
    // 60.
    scroll->setContentSize(QSizeF(width, y + 60));
}

void PVNewCamraSetVc::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("功能设置"));
    m_deviceshidianLblOutlet->setText(kMainsNote);
    Bootstrap::addDefaultStyleWithHighlighted(m_devicejiechuBindBtnOutlet, true, 3);
}

// Takes the button only to match Action, so that rows[] can hold its address; the same goes for
// the two handlers below.
void PVNewCamraSetVc::deviceNameBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraDeviceName);
}

void PVNewCamraSetVc::deviceMsgBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraDeviceInfo);
}

void PVNewCamraSetVc::deviceLuxiangBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraAuto);
}
