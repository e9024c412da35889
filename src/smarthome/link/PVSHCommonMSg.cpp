#include "PVSHCommonMSg.h"

#include "platform/ProgressHUD.h"
#include "platform/Singleton.h"
#include "store/UserInfoHelper.h"

PVSHCommonMSg* PVSHCommonMSg::share() {
    return Singleton<PVSHCommonMSg>::instance();
}

QVariantMap PVSHCommonMSg::getUserInfoAndBindInfo() {
    return UserInfoHelper::share()->getUserInfoAndBindInfo();
}

void PVSHCommonMSg::showStutaMsg(const QString& text) {
    ProgressHUD::showImage(QStringLiteral("public_showInfo"), text, 1.0);
}
