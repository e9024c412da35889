/*
 * Holds the guides of the pairing pages as constant tables and picks one row for a device.
 * firstStep() and secondStep() branch on the control type: sensors, and switches in the first
 * step, go through byType(), where the device type is the row's index, while other kinds go
 * through byKind(), which searches for the code. Either way make() turns the chosen row into a
 * PairingGuide. A device that matches no row still gets a valid guide, with no picture, text or
 * size, so callers have no error to handle.
 */
#include "PairingGuide.h"

#include "gateway/SmartHomeTypes.h"

#include <utility>

namespace {
// These texts are arrays with static storage because the constexpr tables below store pointers to
// them, which must be constant expressions.
const char kSensorReady[] = "设备正常";
const char kLightBlinking[] = "灯已闪烁";
// Shared by both curtain rows, so the first and second steps show the same instruction; only the
// picture and its size differ.
constexpr char kCurtainText[] =
    "长按窗帘设备上的打开按钮，使其按钮蓝光闪烁，手机提示对码成功，只需要对一个按钮，其余两个按钮都可以使用";

// The tables fill this struct by position, so the order of the members is part of every row:
// changing it would shift values silently where the types agree. Height stands before width:
// "177.5, 134.5, 31.5, true" means 177.5 high, 134.5 wide, lower edge at 31.5 and a white
// container.
struct Row {
    const char* buttonTitle; // first step only
    const char* picture;
    bool animated;
    const char* text;
    double height;
    double width;
    double lowerEdge;
    bool white;
};

// Decodes the row's strings as UTF-8, which the Chinese texts need. A guide made here is marked as
// sized, even when its lower edge is 0 or -1, so the view takes over its measures; a default
// PairingGuide leaves that mark off.
PairingGuide make(const Row& row) {
    PairingGuide guide;
    guide.picture = QString::fromUtf8(row.picture);
    guide.animated = row.animated;
    guide.text = QString::fromUtf8(row.text);
    guide.sized = true;
    guide.height = row.height;
    guide.width = row.width;
    guide.lowerEdge = row.lowerEdge;
    guide.whiteBackground = row.white;
    guide.buttonTitle = QString::fromUtf8(row.buttonTitle);
    return guide;
}

// Sensors by device type 0 to 6, before the command.
constexpr Row kSensorFirst[] = {
    {kSensorReady, "SH_doorSensorGif.gif", true,
     "给门磁正确安装上电池，将门磁分开指示灯闪烁一下，表示设备正常；", 177.5, 134.5, 31.5, true},
    // Their GIFs are shown as still pictures.
    {kSensorReady, "SH_smorkSensorPng.gif", false,
     "给烟感正确安装上电池，长按按钮，蜂鸣器发出连续的蜂鸣声，指示灯闪烁，表示设备正常；", 127, 135, 31.5,
     false},
    {kSensorReady, "SH_rqSensorPng.gif", false,
     "给燃气设备接通电源，发出一次蜂鸣声，红色指示灯闪烁一次，绿色指示灯闪烁最终常亮，表示设备正常；", 154,
     163, 43, false},
    {kSensorReady, "SH_hongwaimulianSensorOne.gif", true,
     "给红外幕帘设备正确安装电池，感应区绿色指示灯会闪烁一次，红色指示灯闪烁约30秒，表明设备正常；", 203, 81,
     18.5, false},
    {kSensorReady, "SH_guangjiaoHongwaiSensor01.gif", true,
     "给广角红外设备正确安装上电池，并将开关按钮移动至ON状态，感应区红色指示灯闪烁约30秒，表示设备正常", 171,
     215, 35.5, false},
    {kSensorReady, "SH_doorSensorGif.gif", true, "给窗磁安装上电池，将窗磁分开指示灯闪烁一下，表示设备正常；",
     177.5, 134.5, 31.5, true},
    {kSensorReady, "SH_helpSensorGif.gif", true,
     "给紧急求助设备正确安装上电池，按一下设备上的按钮，指示灯闪烁一次，表示设备正常；", 199, 105, 0, false},
};

// Sensors by device type 0 to 6, once the command was accepted.
constexpr Row kSensorSecond[] = {
    {"", "SH_doorSensorGif.gif", true, "将门磁分开，指示灯闪烁一下，此时会提示设备对码成功", 177.5, 134.5,
     31.5, true},
    {"", "SH_smorkSensorGif.gif", true, "长按设备按钮，红色指示灯闪烁，发出蜂鸣声，此时会提示设备对码成功",
     174, 177, 0, false},
    {"", "SH_rqSensorGif.gif", true,
     "长按设备按钮，绿色指示灯熄灭，红色指示灯闪烁并发出蜂鸣声，此时会提示设备对码成功", 208, 193, -1, false},
    {"", "SH_hongwaimulianSensorTwo.gif", true,
     "手在设备正前方晃动，红色指示灯和绿色指示灯同时闪亮一次，此时会提示设备对码成功", 228, 129, 0, false},
    {"", "SH_guangjiaoHongwaiSensor02.gif", true,
     "手在设备正前方晃动，红色指示灯会闪烁一次，此时会提示设备对码成功", 201, 198, 0, false},
    {"", "SH_doorSensorGif.gif", true, "将窗磁分开，指示灯闪烁一下，此时会提示设备对码成功", 177.5, 134.5,
     31.5, true},
    {"", "SH_helpSensorGif.gif", true,
     "给紧急求助设备安装上电池，按一下设备上的按钮指示灯闪烁，此时会提示设备对码成功", 199, 105, 0, false},
};

// The other kinds, before the command (sensors: above).
const std::pair<QString, Row> kFirstSteps[] = {
    {QStringLiteral("2"),
     {kSensorReady, "SH_infradeCode00.gif", true,
      "红外转换设备接通电源，长按设备底部按钮，绿色指示灯闪烁，表示设备正常；", 173, 241, 33.5, false}},
    {QStringLiteral("5"), {kLightBlinking, "SH_curtainCode", false, kCurtainText, 156.5, 154.5, 41.7, false}},
    {QStringLiteral("1"),
     {kSensorReady, "SH_sceneCode", false,
      "用手靠近场景设备使其按钮蓝光闪烁，表示设备正常；\n如果需将场景与安防设备关联，请查看安防关联流程；",
      185, 156, -1, false}},
    {QStringLiteral("100"),
     {"蓝灯已闪烁", "SH_shexiangtouCode.gif", true,
      "请检查设备WIFI灯是否蓝灯闪烁，如果没有请长按WIFI键约3秒，等待至蓝灯闪烁", 215, 130, 0, false}},
};

// Switches by device type 0 to 3, before the command.
constexpr Row kSwitchFirst[] = {
    {kLightBlinking, "SH_switchDuiMaGif.gif", true,
     "插座通电后，蓝色指示灯发出微弱灯光，点击开关按钮，蓝色指示灯发出明亮灯光，表示设备正常，长按插座按钮，"
     "使按钮由蓝光长亮转变为蓝光闪烁；",
     189, 189, 0, false},
    {kLightBlinking, "SH_switchDuiMaGif.gif", true,
     "插座通电后，蓝色指示灯发出微弱灯光，点击开关按钮，蓝色指示灯发出明亮灯光，表示设备正常，长按插座按钮，"
     "使按钮由蓝光长亮转变为蓝光闪烁；",
     189, 189, 0, false},
    {kLightBlinking, "SH_dengDuimaGif.gif", true, "长按开关按钮，使按钮蓝光闪烁", 177, 200, 0, false},
    {kLightBlinking, "SH_switchDuiMaGif.gif", true,
     "插座通电后，蓝色指示灯发出微弱灯光，点击开关按钮，蓝色指示灯发出明亮灯光，表示设备正常,"
     "长按插座按钮，使按钮由蓝光长亮转变为蓝光闪烁",
     189, 189, 0, false},
};

// The other kinds, once the command was accepted (sensors: above).
const std::pair<QString, Row> kSecondSteps[] = {
    {QStringLiteral("2"),
     {"", "SH_infradeCode01.gif", true,
      "将遥控器对准红外转换设备，按下需要对码的按钮，红外转换设备绿灯快闪，此时会提示设备对码成功", 116, 320,
      62, false}},
    {QStringLiteral("5"), {"", "SH_curtainCodeGif.gif", true, kCurtainText, 185, 156, 0, false}},
    {QStringLiteral("1"),
     {"", "SH_sceneCodeGif.gif", true,
      "按一下设备上的场景按钮，手机APP提示对码成功；\n注意每个场景按钮都需要与手机APP对码；", 185, 156, -1,
      false}},
};

// A device type as a number, as the phone reads one ("" and words: 0).
int deviceType(const PVSHDevice& device) {
    // toInt() gives 0 when the text is no number, so a device with an empty type is shown row 0 of
    // its table: for a sensor, the door contact's guide. " 3 " reads as 3.
    return device.dev_type().trimmed().toInt();
}

// The row of a table by device type; a type outside it gives no guide but the button title.
template <std::size_t N> PairingGuide byType(const Row (&rows)[N], const PVSHDevice& device) {
    // The type is used directly as the index, so the order of a table's rows must follow the
    // device type numbers. The sensor tables have seven rows: type 6 takes the last one, while 7
    // and -1 fall through to the empty guide.
    const int type = deviceType(device);
    if (type >= 0 && std::size_t(type) < N) return make(rows[type]);
    PairingGuide none;
    // Row 0 can speak for the whole table because the rows of one table share a title. The button
    // therefore stays labelled for an unknown sensor or switch type; in the second step the title
    // is empty anyway.
    none.buttonTitle = QString::fromUtf8(rows[0].buttonTitle);
    return none;
}

// Compares codes as exact text and takes the first match, so a code should appear once per table.
// Unlike byType(), a miss leaves the button title empty too.
template <std::size_t N> PairingGuide byKind(const std::pair<QString, Row> (&rows)[N], const QString& kind) {
    for (const auto& [code, row] : rows)
        if (code == kind) return make(row);
    return {};
}
} // namespace

// Sensors and switches are taken out first because their guide depends on the device type as well.
// Other kinds need just the code: "5" finds the curtain row, and a code without a row gives an
// empty guide.
PairingGuide PairingGuide::firstStep(const PVSHDevice& device) {
    const QString kind = device.contrl_type();
    if (kind == ControlType::Sensor) return byType(kSensorFirst, device);
    if (kind == ControlType::Switch) return byType(kSwitchFirst, device);
    return byKind(kFirstSteps, kind);
}

// Switches have no branch here and, like cameras, no row in kSecondSteps, so both get an empty
// guide. A device type matters for sensors alone at this step.
PairingGuide PairingGuide::secondStep(const PVSHDevice& device) {
    if (device.contrl_type() == ControlType::Sensor) return byType(kSensorSecond, device);
    return byKind(kSecondSteps, device.contrl_type());
}
