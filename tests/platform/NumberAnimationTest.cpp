#include "platform/ui/animation/NumberAnimation.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <QTest>

namespace {
const QString kKey = QStringLiteral("count");
}

// The per-frame number animation: what a chosen moment writes, the completion with its finished
// flag, one animation per key, and an object that goes away in the middle.
class NumberAnimationTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void writesTheValueOfEachMoment_data() {
        QTest::addColumn<double>("at"); // seconds into a 4 s animation from 10 to 2
        QTest::addColumn<double>("value");
        QTest::newRow("start") << 0.0 << 10.0;
        QTest::newRow("a quarter") << 1.0 << 8.0;
        QTest::newRow("three quarters") << 3.0 << 4.0;
    }
    void writesTheValueOfEachMoment() {
        QFETCH(double, at);
        QFETCH(double, value);
        QObject object;
        QList<double> written;
        QList<bool> ends;
        QAbstractAnimation* animation = NumberAnimation::add(
            &object, kKey, 10, 2, 4, [&](double x) { written << x; },
            [&](bool finished) { ends << finished; });
        QVERIFY(animation);
        QCOMPARE(NumberAnimation::animationForKey(&object, kKey), animation);
        QCOMPARE(animation->duration(), Timer::milliseconds(4));
        animation->pause();
        animation->setCurrentTime(Timer::milliseconds(at));
        QVERIFY(qAbs(written.last() - value) < 1e-6);
        QVERIFY(ends.isEmpty());
        animation->resume();
        QTRY_COMPARE(ends, QList<bool>{true});
        QCOMPARE(written.last(), 2.0);
        QVERIFY(!NumberAnimation::animationForKey(&object, kKey));
    }

    // A second animation under the same key ends the first (finished false), which writes no more;
    // another key and another object are left alone.
    void oneAnimationPerKey() {
        QObject object;
        QObject other;
        QList<QString> ends;
        QList<QString> writers;
        const auto add = [&](QObject* on, const QString& key, const QString& name) {
            return NumberAnimation::add(
                on, key, 0, 1, 10, [&writers, name](double) { writers << name; },
                [&ends, name](bool finished) { ends << name + (finished ? "+" : "-"); });
        };
        QAbstractAnimation* first = add(&object, kKey, "first");
        add(&object, "other", "otherKey");
        add(&other, kKey, "otherObject");
        QAbstractAnimation* second = add(&object, kKey, "second");
        QCOMPARE(ends, QList<QString>{"first-"});
        QCOMPARE(NumberAnimation::animationForKey(&object, kKey), second);
        QVERIFY(first != second);
        writers.clear();
        second->setCurrentTime(10);
        QCOMPARE(writers, QList<QString>{"second"});
        NumberAnimation::removeAnimationForKey(&object, kKey);
        QCOMPARE(ends, (QList<QString>{"first-", "second-"}));
        QVERIFY(NumberAnimation::animationForKey(&object, "other"));
        QVERIFY(NumberAnimation::animationForKey(&other, kKey));
    }

    // No time to run: the end value once and the completion before add() returns.
    void zeroDurationEndsAtOnce_data() {
        QTest::addColumn<double>("duration");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -3.0;
    }
    void zeroDurationEndsAtOnce() {
        QFETCH(double, duration);
        QObject object;
        QList<double> written;
        QList<bool> ends;
        QVERIFY(!NumberAnimation::add(
            &object, kKey, duration, 0, duration, [&](double x) { written << x; },
            [&](bool finished) { ends << finished; }));
        QCOMPARE(written, QList<double>{0.0});
        QCOMPARE(ends, QList<bool>{true});
        QVERIFY(!NumberAnimation::animationForKey(&object, kKey));
    }

    // The frames stop with their object; nothing is written or completed afterwards.
    void objectGoneStopsTheFrames() {
        auto* object = new QObject;
        int writes = 0;
        int ends = 0;
        QPointer<QAbstractAnimation> animation = NumberAnimation::add(
            object, kKey, 0, 1, 1, [&](double) { ++writes; }, [&](bool) { ++ends; });
        const int before = writes;
        QVERIFY(animation);
        delete object;
        QVERIFY(animation.isNull());
        QCoreApplication::processEvents();
        QCOMPARE(writes, before);
        QCOMPARE(ends, 0);
    }
};

NW_TEST(NumberAnimationTest)
#include "NumberAnimationTest.moc"
