#include "SmartHomePageSupport.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabBarViewController.h"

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
    LSRequestObj::defaultHelper()->setIsNoAnimation(false);
    auto* tabs = qobject_cast<LSTabBarViewController*>(page->tabBarController());
    QWidget* bar = tabs ? tabs->tabbarView() : nullptr;
    if (!bar) return;
    const QRect target(QPoint(in ? 0 : -Screen::width(), bar->y()), bar->size());
    Animation::animate(kBarSlideDuration, {Animation::frame(bar, target)});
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
