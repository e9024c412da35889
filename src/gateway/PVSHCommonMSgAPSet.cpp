// PVSHCommonMSg: the fragments of the gateway's settings change (MRC).
#include "GatewayCommand.h"
#include "PVSHCommonMSg.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"

#include <QLocale>

namespace {
// `key":[<the object with these members of `values`, in this order>]`.
QString fragment(const QString& key, const QVariantMap& values, const QStringList& members) {
    // The member list fixes the order of the text; a QVariantMap sorts by key and could not keep
    // another order by itself.
    GatewayCommand item = GatewayCommand::object();
    for (const QString& member : members)
        item.text(member, Foundation::textOf(values.value(member)));
    // The key's closing quote is added here and its opening one left to whoever joins the
    // fragments. Key LS with values a and b gives LS":[{"IP":"a","MK":"b"}].
    return key + QStringLiteral("\":") + GatewayCommand::array({item.toString()});
}
} // namespace

QString PVSHCommonMSg::setAPGetWanData(const QVariantMap& wan) {
    // The type decides which members are sent; the comparison is exact, so a type in lower case
    // counts as unknown and yields no fragment.
    const QString type = Foundation::textOf(wan.value(QStringLiteral("PT")));
    QStringList members;
    if (type == QLatin1String("ST"))
        members = {QStringLiteral("DN"), QStringLiteral("GW"), QStringLiteral("IP"), QStringLiteral("MK")};
    else if (type == QLatin1String("PP"))
        members = {QStringLiteral("UN"), QStringLiteral("PW")};
    else if (type != QLatin1String("DH"))
        return {};
    // PT is added last for every known type. For "DH" the list is still empty at this point, so PT
    // becomes its only member.
    members << QStringLiteral("PT");
    return fragment(QStringLiteral("WS"), wan, members);
}

QString PVSHCommonMSg::setAPGetLanData(const QVariantMap& lan) {
    return fragment(QStringLiteral("LS"), lan, {QStringLiteral("IP"), QStringLiteral("MK")});
}

QString PVSHCommonMSg::setAPGetWLanData(const QVariantMap& wlan) {
    return fragment(QStringLiteral("WF"), wlan, {QStringLiteral("KY"), QStringLiteral("SD")});
}

QString PVSHCommonMSg::setApGetTime() {
    // The clock is read once, so date and time belong to the same instant even around midnight.
    const QDateTime now = Clock::now();
    // The C locale keeps the digits in plain ASCII whatever language the phone is set to.
    const QLocale c = QLocale::c();
    return fragment(QStringLiteral("DT"),
                    {{QStringLiteral("DT"), c.toString(now, QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("TM"), c.toString(now, QStringLiteral("HH:mm:ss"))}},
                    {QStringLiteral("DT"), QStringLiteral("TM")});
}
