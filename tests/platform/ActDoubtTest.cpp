#include "platform/ui/controls/ActDoubt.h"
#include "support/TestSupport.h"

#include <QTest>

// (A namespace of its own: the unity build compiles this file with the other platform tests.)
namespace ActDoubtCases {
QVariantMap record(const QString& id, const QString& text) {
    return {{QStringLiteral("id"), id}, {QStringLiteral("text"), text}};
}
ActDoubt::Matches texted(const QString& text) {
    return [text](const QVariantMap& listed) { return listed.value(QStringLiteral("text")) == text; };
}
} // namespace ActDoubtCases

using namespace ActDoubtCases;

// An act in doubt is settled only by a read that succeeded, and only a record that matches what was
// sent and was not there before the act tells that it went through.
class ActDoubtTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void settledAgainstTheRecordsBefore_data() {
        QTest::addColumn<QVariantList>("before");
        QTest::addColumn<QVariantList>("after");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("made");
        const QVariantMap old = record("1", "漏水");
        const QVariantMap fresh = record("2", "漏水");
        const QVariantMap other = record("3", "停电");
        QTest::newRow("a new matching record") << QVariantList{old} << QVariantList{fresh, old}
                                               << int(ActDoubt::Verdict::WentThrough) << "2";
        QTest::newRow("the same record as before") << QVariantList{old} << QVariantList{old}
                                                   << int(ActDoubt::Verdict::DidNot) << "";
        QTest::newRow("a new record of another text") << QVariantList{old} << QVariantList{other, old}
                                                      << int(ActDoubt::Verdict::DidNot) << "";
        QTest::newRow("the old one pushed off the page") << QVariantList{other, old} << QVariantList{fresh, other}
                                                         << int(ActDoubt::Verdict::WentThrough) << "2";
        // Records without ids told apart by count: one more than before was made.
        QTest::newRow("one copy more") << QVariantList{record("", "漏水")}
                                       << QVariantList{record("", "漏水"), record("", "漏水")}
                                       << int(ActDoubt::Verdict::WentThrough) << "";
        QTest::newRow("as many copies") << QVariantList{record("", "漏水"), record("", "漏水")}
                                        << QVariantList{record("", "漏水"), record("", "漏水")}
                                        << int(ActDoubt::Verdict::DidNot) << "";
    }
    void settledAgainstTheRecordsBefore() {
        QFETCH(QVariantList, before);
        QFETCH(QVariantList, after);
        QFETCH(int, verdict);
        QFETCH(QString, made);
        ActDoubt doubt;
        doubt.noteBefore(before);
        QVERIFY(doubt.knowsBefore());
        doubt.sent(texted(QStringLiteral("漏水")));
        QVERIFY(!doubt.inDoubt());
        doubt.unknown();
        QVERIFY(doubt.inDoubt());
        const ActDoubt::Settled settled = doubt.settle(after);
        QCOMPARE(int(settled.verdict), verdict);
        if (settled.verdict == ActDoubt::Verdict::WentThrough)
            QCOMPARE(settled.made.value(QStringLiteral("id")).toString(), made);
        else
            QVERIFY(settled.made.isEmpty());
        QVERIFY(!doubt.inDoubt());
    }

    // A failed read keeps the doubt, as often as it fails; the read that succeeds settles it.
    void aFailedReadKeepsTheDoubt() {
        ActDoubt doubt;
        doubt.noteBefore({record("1", "漏水")});
        doubt.sent(texted(QStringLiteral("漏水")));
        doubt.unknown();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(doubt.settle(std::nullopt).verdict, ActDoubt::Verdict::Unknown);
            QVERIFY(doubt.inDoubt());
        }
        const ActDoubt::Settled settled = doubt.settle(QVariantList{record("2", "漏水"), record("1", "漏水")});
        QCOMPARE(settled.verdict, ActDoubt::Verdict::WentThrough);
        QCOMPARE(settled.made.value(QStringLiteral("id")).toString(), QStringLiteral("2"));
    }

    // What a successful read holds is what the next act is checked against; an answered act leaves
    // nothing in doubt, and a read then settles nothing.
    void eachReadIsTheNextActsBefore() {
        ActDoubt doubt;
        doubt.noteBefore({});
        doubt.sent(texted(QStringLiteral("漏水")));
        doubt.unknown();
        QCOMPARE(doubt.settle(QVariantList{record("1", "漏水")}).verdict, ActDoubt::Verdict::WentThrough);
        doubt.sent(texted(QStringLiteral("漏水")));
        doubt.unknown();
        QCOMPARE(doubt.settle(QVariantList{record("1", "漏水")}).verdict, ActDoubt::Verdict::DidNot);
        doubt.sent(texted(QStringLiteral("漏水")));
        doubt.answered();
        QCOMPARE(doubt.settle(QVariantList{record("2", "漏水"), record("1", "漏水")}).verdict,
                 ActDoubt::Verdict::None);
        QCOMPARE(doubt.madeSince({record("2", "漏水"), record("1", "漏水")}), QVariantList());
    }

    // A record whose key is its changing field: the one record an act changes (a state it moves to).
    void aKeyOfTheFieldsThatTellTheChange() {
        ActDoubt doubt(ActDoubt::byFields({QStringLiteral("id"), QStringLiteral("status")}));
        const QVariantMap before{{QStringLiteral("id"), 7}, {QStringLiteral("status"), 6}};
        QVariantMap after = before;
        after.insert(QStringLiteral("status"), 13);
        const ActDoubt::Matches moved = [](const QVariantMap& order) {
            return order.value(QStringLiteral("status")).toInt() == 13;
        };
        doubt.noteBefore({before});
        doubt.sent(moved);
        doubt.unknown();
        QCOMPARE(doubt.settle(QVariantList{before}).verdict, ActDoubt::Verdict::DidNot);
        doubt.sent(moved);
        doubt.unknown();
        QCOMPARE(doubt.settle(QVariantList{after}).verdict, ActDoubt::Verdict::WentThrough);
    }

    // Nothing noted before (the page could not read it): every matching record may be the act's.
    // Forgetting drops both the records before and the doubt.
    void withoutTheRecordsBefore() {
        ActDoubt doubt;
        QVERIFY(!doubt.knowsBefore());
        doubt.sent(texted(QStringLiteral("漏水")));
        QCOMPARE(doubt.madeSince({record("1", "漏水"), record("2", "停电")}), QVariantList{record("1", "漏水")});
        doubt.unknown();
        doubt.noteBefore({record("1", "漏水")});
        doubt.forget();
        QVERIFY(!doubt.knowsBefore());
        QVERIFY(!doubt.inDoubt());
        QCOMPARE(doubt.settle(QVariantList{}).verdict, ActDoubt::Verdict::None);
    }
};

NW_TEST(ActDoubtTest)
#include "ActDoubtTest.moc"
