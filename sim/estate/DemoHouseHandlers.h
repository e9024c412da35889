#pragma once

#include "sim/estate/DemoEstateHandlers.h"

#include <QDateTime>
#include <QList>

// The demo estate's house paths: an account's bound and waiting houses and their members, the SMS
// codes for binding and unbinding, the binding and unbinding, and the invite codes that let another
// account bind a house.
class DemoHouseHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The bound houses; with "version" "1" {"bind": bound, "unbind": waiting}.
    SimResponse binds(const Account& account, const QVariantMap& fields);
    // The user's houses ("vid" "-1": of every village) with every account bound to each.
    SimResponse houseMembers(const Account& account, const QVariantMap& fields);
    // A code that lets account "userId" bind house "houseId", sent to the account's own phone; as
    // "user/bind/verify" type "0" would, it must be a phone the office accepts for the house.
    SimResponse sendMemberCode(const QVariantMap& fields);
    // "type" "0": a code for binding house "hid", sent to "phone", which must be the number the
    // office has on record for the house (any number when it has none); "1": for unbinding it,
    // sent to the account's own phone.
    SimResponse sendHouseCode(const Account& account, const QVariantMap& fields);
    SimResponse bindHouse(const Account& account, const QVariantMap& fields);
    // Ends binding "unid": one of the user's own, or a family member's on one of the user's houses.
    SimResponse unbindHouse(const Account& account, const QVariantMap& fields);
    // A 4-character code that lets another account bind house "hid": the running one when there
    // is one, else a new one. {"code", "sec": seconds it stays valid}.
    SimResponse inviteCode(const Account& account, const QVariantMap& fields);
    SimResponse inviteBind(const Account& account, const QVariantMap& fields);

private:
    struct Invite {
        QString code;
        qint64 uid = 0;
        qint64 hid = 0;
        QDateTime expires;
    };

    void dropExpiredInvites(const QDateTime& current);
    QString newInviteCode() const;

    QList<Invite> m_invites;
};
