#include "SmartHomePageSupport.h"

#include "platform/ui/ProgressHUD.h"
#include "smarthome/link/SmartHomeBottomBar.h"

namespace SmartHomePageSupport {

QVariantList& sharedRoomArr() {
    static QVariantList rooms;
    return rooms;
}

QVariantMap& sharedSelectRoomMsg() {
    static QVariantMap room;
    return room;
}

void slideBottomBar(ViewController* page, bool in) {
    SmartHomeBottomBar::slide(page, in);
}

void showAnswerText(const QVariantMap& message) {
    const QString text = message.value(QStringLiteral("TT")).toString();
    if (text.isEmpty()) {
        ProgressHUD::dismiss();
        return;
    }
    if (message.value(QStringLiteral("RS")).toString() == QLatin1String("300"))
        ProgressHUD::showError(text, 1.0);
    else
        ProgressHUD::showSuccess(text, 1.0);
}

} // namespace SmartHomePageSupport
