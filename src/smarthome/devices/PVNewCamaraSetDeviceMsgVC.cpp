/*
 * Lays out a fixed column of captioned rows for display only. loadView does all the building
 * through CameraPages::settingRow, and viewDidLoad adds just the title.
 */
#include "PVNewCamaraSetDeviceMsgVC.h"

#include "CameraPages.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

PVNewCamaraSetDeviceMsgVC::PVNewCamaraSetDeviceMsgVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamaraSetDeviceMsgVC::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    const std::pair<const char*, const char*> rows[] = {
        {"设备名称", "deviceName"}, {"设备型号", "deviceXingHao"},      {"序列号", "deviceXulieHao"},
        {"MAC地址", "deviceMac"},   {"系统版本", "deviceSystemBanben"}, {"软件版本", "deviceRuanJianBanBen"},
        {"WiFi", "deviceWiFi"},     {"存储空间", "deviceKongJian"},     {"运行时间", "deviceYunXingTime"}};
    int y = 10;
    for (const auto& [caption, stem] : rows) {
        // Both pointers last for one pass of the loop; the page keeps no members for its rows,
        // only the names derived from the stem.
        QPushButton* button = nullptr;
        QLabel* label = nullptr;
        CameraPages::settingRow(view(), QString::fromUtf8(caption), QLatin1String(stem), &button, &label)
            ->setGeometry(0, y, width, CameraPages::kRowHeight);
        label->setGeometry(width / 2, 0, width / 2 - 15, CameraPages::kRowHeight);
        // Information only: the rows take no tap.
        button->hide();
        // Rows start at 10 and leave a gap of one unit, so the ninth begins at 10 + 8 *
        // (kRowHeight + 1).
        y += CameraPages::kRowHeight + 1;
    }
}

void PVNewCamaraSetDeviceMsgVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("设备信息"));
}
