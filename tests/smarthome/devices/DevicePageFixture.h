#pragma once

#include "smarthome/pages/SmartHomePageFixture.h"

#include "gateway/PVSHCommonMSg.h"
#include "gateway/PVSHDevice.h"
#include "platform/ui/controls/ProgressHUD.h"

#include <QPushButton>

namespace DevicePageTest {

using namespace SmartHomePageTest;

inline PVSHDevice::Ptr device(const QString& ct, const QString& dt, const QString& id = QStringLiteral("7")) {
    auto record = std::make_shared<PVSHDevice>();
    record->setContrl_type(ct);
    record->setDev_type(dt);
    record->setDev_id(id);
    record->setDev_name(QStringLiteral("设备") + id);
    return record;
}

// A gateway message posted as the codec posts what it reads ("Local").
inline void answer(const QString& mt, const QString& rs, const QString& tt = {}) {
    QVariantMap message{{"MT", mt}, {"RS", rs}};
    if (!tt.isNull()) message.insert("TT", tt);
    PVSHCommonMSg::share()->listener()->postGatewayMessage(PVSHCommonMSg::kLocal, message);
}

// A gateway broadcast as the app posts it ("MQTT").
inline void report(const QString& mt, const QString& rs) {
    NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, {}, {{"MT", mt}, {"RS", rs}});
}

// The class names of the navigation stack, bottom first (the fixture's root is "ViewController").
inline QStringList stackNames(NavigationController* nav) {
    QStringList names;
    for (ViewController* page : nav->viewControllers())
        names << QString::fromLatin1(page->metaObject()->className());
    return names;
}

// Waits until the page is the top of the stack and has come to rest.
template <class Page> Page* topPage(NavigationController* nav) {
    Page* page = nullptr;
    [&] { QTRY_VERIFY((page = qobject_cast<Page*>(nav->topViewController()))); }();
    // A person acts on a page once it has come to rest.
    [&] { QVERIFY(TestSupport::waitUntilStill(page->view())); }();
    return page;
}

} // namespace DevicePageTest
