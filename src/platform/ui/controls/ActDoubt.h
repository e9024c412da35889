#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

// How an act whose outcome the page cannot know is settled: by what the server holds, never by a
// guess. The act is in doubt when its wait was cancelled, its answer lost or late, or it was refused
// without a verdict; it stays in doubt until a read of the server succeeds. A read that failed keeps
// it (the page's gate, ActGate, then reads again at the next tap before anything is sent).
//
// "It went through" is told against what the server held before the act: before sending, the page
// notes the records the act could be confused with (noteBefore(): the records of the list it adds
// to, or the one record it changes), each known by its key (an id, or the fields that do not change
// once the record is made). After the act, only a record that matches what was sent and was not
// there before settles it as done: a key listed more times than before. Each successful read is what
// the next act is checked against.
//
// The rule knows nothing of the records: the page gives the key and the match, from the fields its
// server really sends.
class ActDoubt final {
public:
    // The key a record is known by across reads.
    using Key = std::function<QString(const QVariantMap& record)>;
    // Whether a record is the one the act sent.
    using Matches = std::function<bool(const QVariantMap& record)>;

    enum class Verdict {
        None,       // nothing was in doubt
        Unknown,    // in doubt, and the read failed: it stays in doubt
        WentThrough, // the server holds a record made by the act
        DidNot,     // the read shows no record made by the act
    };
    struct Settled {
        Verdict verdict = Verdict::None;
        QVariantMap made; // the record the act made (WentThrough)
    };

    // Records known by `key` (by default their "id").
    explicit ActDoubt(Key key = byFields({QStringLiteral("id")}));

    // A key of the given fields' values as text, in their order.
    static Key byFields(const QStringList& fields);

    // The records the server holds now, read before the act.
    void noteBefore(const QVariantList& records);
    // Whether the records before the act are known.
    bool knowsBefore() const { return m_before.has_value(); }
    // Forgets the records before and any doubt (the account or the place the records belong to
    // changed).
    void forget();

    // The act goes out, sending what `isSent` recognises: nothing is in doubt until it ends.
    void sent(Matches isSent);
    // The act ended with its outcome unknown: in doubt until a read succeeds.
    void unknown();
    // The act was answered with a verdict (accepted or refused): not in doubt.
    void answered();
    bool inDoubt() const { return m_inDoubt; }

    // A read of the server ended: `records` are those it listed, nothing when it failed. A failed
    // read keeps the doubt (Unknown). A successful one ends it: WentThrough with the record made,
    // or DidNot; and its records are those before the next act.
    Settled settle(const std::optional<QVariantList>& records);

    // The records of `listed` made since the records before were noted that match what was sent,
    // in their order (all matching ones when nothing was noted before).
    QVariantList madeSince(const QVariantList& listed) const;

private:
    QHash<QString, int> counted(const QVariantList& records) const;

    Key m_key;
    Matches m_isSent;
    std::optional<QHash<QString, int>> m_before;
    bool m_inDoubt = false;
};
