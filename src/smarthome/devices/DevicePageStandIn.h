#pragma once

#include "shell/PVBaseViewController.h"
#include "smarthome/link/SmartHomePageInputs.h"

#include <QLabel>
#include <QPointer>

// The common part of the device pages that are not built yet: a page with the back button that
// takes what its opener hands over (SmartHomePageInputs), shows the name of the item it is about
// ("itemNameLabel") and that the page is not there yet ("notBuiltLabel"), and sends nothing.
class DevicePageStandIn : public PVBaseViewController, public SmartHomePageInputs {
    Q_OBJECT
public:
    explicit DevicePageStandIn(const QString& title, QObject* parent = nullptr);

    // The item's name as shown ("" when none was handed over).
    QString itemName() const;

    void setSelectDev(const PVSHDevice::Ptr& device) override;
    void setDeviceMsg(const PVSHDevice::Ptr& device) override;
    void setSelectRoomMsg(const QVariantMap& room) override;

protected:
    void viewDidLoad() override;
    void setItemName(const QString& name);

private:
    QString m_itemName;
    QPointer<QLabel> m_nameLabel;
};
