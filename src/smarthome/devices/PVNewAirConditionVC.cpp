/*
 * Supplies the key list for the shared infrared panel and lays a row of temperature labels above
 * the keys. The base class calls applyExtras once the keys exist, which fills the list that
 * temperatureView reads.
 */
#include "PVNewAirConditionVC.h"

namespace {
constexpr int kTemperatureTop = 24;
constexpr int kTemperatureSize = 44;
const QColor kFrameColour(238, 238, 238);
} // namespace

PVNewAirConditionVC::PVNewAirConditionVC(QObject* parent)
    : InfraredPanel(51, parent) {}

QList<InfraredPanel::Key> PVNewAirConditionVC::keys() const {
    // Tags run without a gap up to the 51 passed to the base constructor; the list order is the
    // layout order.
    return {{32, "电源"},  {33, "模式"},  {34, "制冷"}, {35, "制热"}, {36, "除湿"},
            {37, "送风"},  {38, "自动"},  {39, "风速"}, {40, "扫风"}, {41, "睡眠"},
            {42, "温度+"}, {43, "温度-"}, {44, "定时"}, {45, "灯光"}, {46, "健康"},
            {47, "节能"},  {48, "强力"},  {49, "静音"}, {50, "辅热"}, {51, "清洁"}};
}

QLabel* PVNewAirConditionVC::temperatureView(int degrees) const {
    // 26 gives index 3. Odd degrees need their own test, since 21 would otherwise divide down to
    // index 0.
    const int index = (degrees - 20) / 2;
    if (degrees % 2 != 0 || index < 0 || index >= m_temperatures.size()) return nullptr;
    return m_temperatures.at(index);
}

void PVNewAirConditionVC::applyExtras() {
    forgetLastLongPressedKey();
    const int width = view()->width();
    // At a width of 375, (375 - 264) / 7 gives gaps of 15. The row ends at 24 + 44 = 68, above
    // keysTop() at 80.
    const int gap = (width - 6 * kTemperatureSize) / 7;
    for (int index = 0; index < 6; ++index) {
        const int degrees = 20 + 2 * index;
        auto* label = new QLabel(QStringLiteral("%1℃").arg(degrees), view());
        label->setObjectName(QStringLiteral("temp%1Outlet").arg(degrees));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(gap + index * (kTemperatureSize + gap), kTemperatureTop, kTemperatureSize,
                           kTemperatureSize);
        // The middle four are framed.
        if (degrees >= 22 && degrees <= 28)
            label->setStyleSheet(QStringLiteral("border: 1px solid %1;").arg(kFrameColour.name()));
        m_temperatures << label;
    }
}
