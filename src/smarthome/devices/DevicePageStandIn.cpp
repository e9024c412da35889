/*
 * Shows the name of a device or room above a notice that the page isn't available. The three
 * setters reduce what they are given to a name and pass it to setItemName, which works before and
 * after the view is loaded.
 */
#include "DevicePageStandIn.h"

#include "shell/SceneLink.h"

#include <QLabel>

namespace {
constexpr int kMargin = 20;
constexpr int kNameTop = 120;
constexpr int kRowHeight = 40;
} // namespace

DevicePageStandIn::DevicePageStandIn(const QString& title, QObject* parent)
    : PVBaseViewController(parent) {
    setTitle(title);
    setHidesBottomBarWhenPushed(true);
}

QString DevicePageStandIn::itemName() const {
    return m_itemName;
}

void DevicePageStandIn::setSelectDev(const PVSHDevice::Ptr& device) {
    // No device gives an empty name, which also clears one set earlier.
    setItemName(device ? device->dev_name() : QString());
}

void DevicePageStandIn::setDeviceMsg(const PVSHDevice::Ptr& device) {
    setItemName(device ? device->dev_name() : QString());
}

void DevicePageStandIn::setSelectRoomMsg(const QVariantMap& room) {
    // A room without this key gives an empty name too.
    setItemName(room.value(QStringLiteral("class_name")).toString());
}

void DevicePageStandIn::setItemName(const QString& name) {
    m_itemName = name;
    // The label doesn't exist until viewDidLoad, which starts it with the stored name; later
    // changes are written straight to it.
    if (m_nameLabel) m_nameLabel->setText(name);
}

void DevicePageStandIn::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    const int width = view()->width() - 2 * kMargin;
    m_nameLabel = new QLabel(m_itemName, view());
    m_nameLabel->setObjectName(QStringLiteral("itemNameLabel"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setGeometry(kMargin, kNameTop, width, kRowHeight);
    auto* note = new QLabel(SceneLink::kNotAvailable, view());
    note->setObjectName(QStringLiteral("notBuiltLabel"));
    note->setAlignment(Qt::AlignCenter);
    // The notice begins where the name row ends: the name spans 120 to 160, the notice 160 to 200.
    note->setGeometry(kMargin, kNameTop + kRowHeight, width, kRowHeight);
}
