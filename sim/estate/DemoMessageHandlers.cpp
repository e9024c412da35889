#include "sim/estate/DemoMessageHandlers.h"

namespace {

// What the estate says when it refuses (code 300).
const QString kBadMessageType = QStringLiteral("消息类型有误");

} // namespace

SimResponse DemoMessageHandlers::messageList(const Account& account, const QVariantMap& fields) {
    const std::optional<DemoMessages::Kind> kind = DemoMessages::kindOf(text(fields, QStringLiteral("type")));
    if (!kind) return refuse(kBadMessageType);
    QList<qint64> houses;
    QList<qint64> villages;
    for (const DemoEstate::Binding& binding : m_estate.bindingsOf(account.id)) {
        houses.append(binding.hid);
        villages.append(m_estate.houseRecord(binding.hid).value(QStringLiteral("vid")).toLongLong());
    }
    DemoMessages& messages = m_service.messages();
    const QVariantList rows =
        messages.rows(*kind, villages, houses, [this](qint64 vid) { return m_estate.villageName(vid); });
    const Paging paging(fields, rows.size());
    if (paging.pageNo == 1) messages.markRead(account.id, *kind);
    return ok(paging.reply(rows.mid(paging.first, paging.last - paging.first)));
}

SimResponse DemoMessageHandlers::unreadCounts(const Account& account, const QVariantMap&) {
    return ok(m_service.messages().unreadText(account.id));
}
