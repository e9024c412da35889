#include "PVSHCommonMSg.h"

#include "platform/Singleton.h"
#include "store/UserInfoHelper.h"

PVSHCommonMSg* PVSHCommonMSg::share() {
    return Singleton<PVSHCommonMSg>::instance();
}

QVariantMap PVSHCommonMSg::getUserInfoAndBindInfo() {
    return UserInfoHelper::share()->getUserInfoAndBindInfo();
}
