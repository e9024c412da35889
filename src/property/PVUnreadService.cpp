#include "PVUnreadService.h"

#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

namespace {
const QString kType = QStringLiteral("type");
} // namespace

const PVUnreadService::Kind PVUnreadService::Repairs{UserDefaultsKeys::UnReadBaoXiuMsgNum,
                                                     QStringLiteral("2"), true, false};
const PVUnreadService::Kind PVUnreadService::Complaints{UserDefaultsKeys::UnReadTouSuMsgNum,
                                                        QStringLiteral("3"), false, false};
const PVUnreadService::Kind PVUnreadService::Polls{UserDefaultsKeys::UnReadYiJianMsgNum, QStringLiteral("1"),
                                                   true, false};
const PVUnreadService::Kind PVUnreadService::Feedback{UserDefaultsKeys::UnReadTaVimoMsgNum,
                                                      QStringLiteral("4"), false, false};
const PVUnreadService::Kind PVUnreadService::Notices{UserDefaultsKeys::UnReadGongGaoMsgNum,
                                                     QStringLiteral("0"), true, true};
const PVUnreadService::Kind PVUnreadService::SystemMessages{UserDefaultsKeys::UnReadSystemMsgNum,
                                                            QStringLiteral("8"), true, true};
const PVUnreadService::Kind PVUnreadService::DeviceAlarms{UserDefaultsKeys::UnReadDeviceMsgNum,
                                                          QStringLiteral("9"), true, true};
const PVUnreadService::Kind PVUnreadService::MallMessages{UserDefaultsKeys::UnReadMallMsgNum,
                                                          QStringLiteral("10"), true, false};

void PVUnreadService::listLoaded(const Kind& kind) {
    UserDefaults::standardUserDefaults()->setObject(QStringLiteral("0"), kind.counterKey);
    UserAPI::setNoSeeNum();

    PVAppDelegate* app = PVAppDelegate::shared();
    if (const std::optional<QVariantList> messages = app->getFirstPsgeNotificationMsg()) {
        QVariantList kept;
        for (const QVariant& entry : *messages)
            if (Foundation::describe(entry.toMap().value(kType)) != kind.messageType) kept.append(entry);
        app->writeFirstPageMsg(kept);
    } else if (kind.writesMissingFile) {
        app->writeFirstPageMsg({});
    }
    if (kind.postsScrollDisplay) NotificationCenter::defaultCenter()->post(NotificationNames::ScrollDisplay);
}
