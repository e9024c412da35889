#pragma once

#include "Account.h"
#include "Village.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The one access point to the logged-in user's record and to the selected village. Both live in
// user defaults and nothing is cached here, so a change is seen at once by every reader:
// - the user record (the login reply's "result": "user", "bind", plus "userName" and "pwd"),
//   keyed-archived under "UserInfo";
// - the selected village {"des", "vid", "lat", "lng"}, stored as it is under "selectVillage".
// Reading the record while none is stored clears "isLogin". Getters answer nothing (an empty
// value) for a missing or null member; getUserId and getSelectVillageId answer "".
class UserInfoHelper final : public QObject {
    Q_OBJECT
public:
    static UserInfoHelper* share();

    // Stores the record; false when it cannot be stored (nested deeper than user defaults keep),
    // and the record of before stays.
    bool saveUserInfoWith(const QVariantMap& record);
    QVariantMap getUserInfoAndBindInfo();
    // Sets one member of the record's "user" (a missing or null value removes it).
    void changeUserInfoWithObject(const QVariant& value, const QString& key);
    // Sets one top-level member of the record (a missing value leaves the record as it is). A new
    // "bind" keeps the current house among the bound ones (CurrentHouse::keepAmong).
    void changeUserInfoOrBindInfoWith(const QVariant& value, const QString& key);

    // The account of the stored record (an empty one without a record).
    Account account();
    // The selected village (an empty one when none is selected).
    Village village();
    void saveVillage(const Village& village);

    QVariantMap getUserInfo();
    QVariantList getBindInfo();
    QString getUserName();
    QString getPhoneNum();
    QString getUserSex();
    QString getUserId();
    QString getPwd();
    QString getToken();

    QVariantMap getSelectVillageInfo();
    QString getSelectVillageId();
    QString getLatitude();
    QString getLongitude();
    void saveSelectVillageDic(const QVariantMap& village);

    // Check byte of the door module's Wi-Fi frames: the command byte XOR every tag byte XOR every
    // data byte.
    static quint8 getVerify(quint8 command, const QByteArray& tag, const QByteArray& data = {});
};
