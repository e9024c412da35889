#include "platform/ui/controls/ActDoubt.h"

#include <utility>

ActDoubt::ActDoubt(Key key, Listing listing)
    : m_key(std::move(key))
    , m_listing(listing) {}

ActDoubt::Key ActDoubt::byFields(const QStringList& fields) {
    return [fields](const QVariantMap& record) {
        QStringList values;
        for (const QString& field : fields)
            values << record.value(field).toString();
        return values.join(QChar(0x1f));
    };
}

QHash<QString, int> ActDoubt::counted(const QVariantList& records) const {
    QHash<QString, int> counts;
    for (const QVariant& record : records)
        ++counts[m_key(record.toMap())];
    return counts;
}

void ActDoubt::noteBefore(const QVariantList& records) {
    m_before = counted(records);
}

void ActDoubt::forget() {
    m_before.reset();
    m_inDoubt = false;
    m_isSent = {};
}

void ActDoubt::sent(Matches isSent) {
    m_isSent = std::move(isSent);
    m_inDoubt = false;
}

void ActDoubt::unknown() {
    m_inDoubt = true;
}

void ActDoubt::answered() {
    m_inDoubt = false;
}

QVariantList ActDoubt::madeSince(const QVariantList& listed) const {
    // The records there before, each key as many times as it was listed: the oldest copies of a
    // key listed more often now. Without the records before, every listed one may be new.
    QHash<QString, int> left = m_before.value_or(QHash<QString, int>());
    QList<bool> before(listed.size(), false);
    qsizetype newestBefore = listed.size();
    for (qsizetype i = listed.size() - 1; i >= 0; --i) {
        int& count = left[m_key(listed.at(i).toMap())];
        if (count <= 0) continue;
        --count;
        before[i] = true;
        newestBefore = i;
    }
    QVariantList made;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (before.at(i)) continue;
        // Newest first: below the newest record there before, an older one moved up.
        if (m_listing == Listing::NewestFirst && i > newestBefore) break;
        if (m_isSent && m_isSent(listed.at(i).toMap())) made << listed.at(i);
    }
    return made;
}

ActDoubt::Settled ActDoubt::settle(const std::optional<QVariantList>& records) {
    if (!records) return {m_inDoubt ? Verdict::Unknown : Verdict::None, {}};
    Settled settled;
    if (m_inDoubt) {
        const QVariantList made = madeSince(*records);
        settled.verdict = made.isEmpty() ? Verdict::DidNot : Verdict::WentThrough;
        if (!made.isEmpty()) settled.made = made.first().toMap();
    }
    m_inDoubt = false;
    noteBefore(*records);
    return settled;
}
