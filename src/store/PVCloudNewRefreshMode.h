#pragma once

#include <QString>

// The once-a-day refresh marker of the selected village: one record in user defaults
// ("PVCloudNewRefreshDic": {"villageId", "date"}) for all villages, so saving for one village
// makes every other one due.
class PVCloudNewRefreshMode final {
public:
    static inline const QString kRecordKey = QStringLiteral("PVCloudNewRefreshDic");
    static constexpr double kInterval = 86400; // seconds

    static PVCloudNewRefreshMode* share();

    // True when the selected village is not the recorded one (or either is missing), the record
    // has no date, or more than a day has passed since it (exactly a day is not more), or its date
    // is after now (the clock was set back since).
    bool isRefresh() const;
    // Records the village as refreshed now, replacing the record, written at once.
    void saveRefreshDateAndVillageIdWith(const QString& villageId);
};
