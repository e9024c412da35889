/*
 * Keeps one village id and one moment together in user defaults and answers from them whether a
 * refresh is due. A save replaces the whole record, and the check leans towards true: whatever it
 * can't read as a matching village text and a valid date counts as due.
 */
#include "PVCloudNewRefreshMode.h"

#include "UserInfoHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>

namespace {
const QString kVillageId = QStringLiteral("villageId");
const QString kDate = QStringLiteral("date");
} // namespace

PVCloudNewRefreshMode* PVCloudNewRefreshMode::share() {
    return Singleton<PVCloudNewRefreshMode>::instance();
}

bool PVCloudNewRefreshMode::isRefresh() const {
    const QVariantMap record = UserDefaults::standardUserDefaults()->dictionaryForKey(kRecordKey);
    const QString selected = UserInfoHelper::share()->getSelectVillageId();
    const QVariant recorded = record.value(kVillageId);
    // An id recorded as anything but text is no match, even if it would read the same.
    if (selected.isEmpty() || recorded.typeId() != QMetaType::QString || recorded.toString() != selected)
        return true;
    const QVariant date = record.value(kDate);
    if (date.typeId() != QMetaType::QDateTime || !date.toDateTime().isValid()) return true;
    // A record dated after now was made before the clock was set back: its age is unknown, and
    // the refresh is due as without a record.
    const qint64 ageMs = date.toDateTime().msecsTo(Clock::now());
    // The limit is 86400000 ms: that age exactly gives false, one millisecond more gives true.
    return ageMs < 0 || ageMs > qint64(kInterval * 1000);
}

void PVCloudNewRefreshMode::saveRefreshDateAndVillageIdWith(const QString& villageId) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(QVariantMap{{kDate, Clock::now()}, {kVillageId, villageId}}, kRecordKey);
    defaults->synchronize();
}
