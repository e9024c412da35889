/*
 * Settles an act of unknown outcome by comparing how often each key was listed before it and
 * after. noteBefore() stores the counts, sent() the match and unknown() the doubt; settle() then
 * compares a successful read with them and keeps its counts for the next act.
 */
#include "platform/ui/controls/ActDoubt.h"

#include <utility>

ActDoubt::ActDoubt(Key key)
    : m_key(std::move(key)) {}

ActDoubt::Key ActDoubt::byFields(const QStringList& fields) {
    return [fields](const QVariantMap& record) {
        QStringList values;
        for (const QString& field : fields)
            values << record.value(field).toString();
        // The separator keeps neighbouring values apart: "1", "23" and "12", "3" give different
        // keys.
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
    // A key listed more times than before: its last copies (the newest stand first) were made
    // since. Without the records before, every listed one may have been.
    QHash<QString, int> left = m_before.value_or(QHash<QString, int>());
    QVariantList made;
    // With A counted once before and A, A listed now, the walk from the end spends the count on
    // the last A and leaves the first as made.
    for (auto it = listed.crbegin(); it != listed.crend(); ++it) {
        const QVariantMap record = it->toMap();
        int& before = left[m_key(record)];
        if (before > 0) {
            --before;
            continue;
        }
        if (m_isSent && m_isSent(record)) made.prepend(record);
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
    // This must follow madeSince(), or the act's own record would already count as held before.
    noteBefore(*records);
    return settled;
}
