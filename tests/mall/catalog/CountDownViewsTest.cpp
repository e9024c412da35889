/*
 * Tests the countdown widgets by starting a count and reading back the label texts, the running
 * animation and the completion calls. Data-driven cases name a kind of widget, and a factory hides
 * the different start signatures and label sets behind one pair of callables, so the same
 * assertions serve each kind. Many assertions follow a start with no event loop in between,
 * because the first frame and the completion of a count at zero are expected inside the start call
 * itself. Completions are collected in lists: true means the count ran out, false that a later
 * start replaced it, and no entry that the view was destroyed first.
 */
#include "CatalogFixture.h"
#include "mall/catalog/countdown/CountDownAnimation.h"
#include "mall/catalog/countdown/LSCountDownLabel.h"
#include "mall/catalog/countdown/LSCountDownView.h"
#include "mall/catalog/countdown/LSCountDownWithDay.h"
#include "mall/catalog/countdown/LSTimeLabelWithDay.h"
#include "mall/catalog/countdown/LSTimerLabel.h"
#include "mall/catalog/countdown/LSWan8Time.h"
#include "mall/catalog/countdown/LSWan8TimeLabel.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/NumberAnimation.h"
#include "platform/ui/views/Image.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <memory>

using namespace CatalogTest;

namespace {
// Joins the texts in the order given, so callers must pass the labels from left to right; two
// digits from each of three pairs read as one string such as "010101".
QString digits(const std::initializer_list<QLabel*>& labels) {
    QString text;
    for (QLabel* label : labels)
        text += label->text();
    return text;
}

// One self-running member, made as a page gets it, with what it shows read as one text.
struct Member {
    // Owns the widget. The two callables below hold a plain pointer to it, which stays valid when
    // a Member is moved, since the widget itself stays put, but not once this pointer is reset.
    std::unique_ptr<QWidget> view;
    // Takes the count in seconds; the completion may be empty when a test does not care how the
    // count ends.
    std::function<void(qint64, CountDownAnimation::Completion)> start;
    std::function<QString()> shown;
};

// A kind other than "view", "withDay" or "label" falls through to the 8 pm countdown, so a
// misspelt kind in a data row tests that widget instead of failing here.
Member countDownMember(const QString& kind) {
    Member m;
    if (kind == QLatin1String("view")) {
        auto* view = LSCountDownView::initWithAnmations(0);
        m.view.reset(view);
        m.start = [view](qint64 n, CountDownAnimation::Completion c) {
            view->startAnmation(n, std::move(c));
        };
        m.shown = [view] {
            return digits({view->label1(), view->label2(), view->label3(), view->label4(), view->label5(),
                           view->label6()});
        };
    } else if (kind == QLatin1String("withDay")) {
        auto* view = LSCountDownWithDay::initWithAnmationsContainDay(0);
        m.view.reset(view);
        m.start = [view](qint64 n, CountDownAnimation::Completion c) {
            view->startAnmation(n, std::move(c));
        };
        // The explicit return type makes the lambda yield a finished QString even where Qt is set
        // up to let + build a lazy expression that refers to temporaries.
        m.shown = [view]() -> QString {
            return view->labelDay()->text() + " " +
                   digits({view->label1(), view->label2(), view->label3(), view->label4(), view->label5(),
                           view->label6()});
        };
    } else if (kind == QLatin1String("label")) {
        auto* view = new LSCountDownLabel;
        m.view.reset(view);
        m.start = [view](qint64 n, CountDownAnimation::Completion c) {
            view->startAnmation(n, std::move(c));
        };
        m.shown = [view] { return view->label()->text(); };
    } else {
        auto* view = LSWan8TimeLabel::initWithAnmationsContainDay(0);
        m.view.reset(view);
        m.start = [view](qint64 n, CountDownAnimation::Completion c) {
            // The colour and the state flag are fixed because the text read below does not include
            // them; eightPmLookFollowsTheState varies both.
            view->startAnmation(n, Qt::white, true, std::move(c));
        };
        m.shown = [view]() -> QString {
            return view->hourLabel()->text() + ":" + view->minuteLabel()->text() + ":" +
                   view->secondLabel()->text();
        };
    }
    return m;
}

// Looks the animation up by the key shared by the countdowns. Null means no count is running,
// which the tests use to tell a finished count from a live one.
QAbstractAnimation* runningCount(QWidget* view) {
    return NumberAnimation::animationForKey(view, CountDownAnimation::kKey);
}
} // namespace

// The self-running countdowns and their layout wrappers: what each member shows for a count, the
// count's moments, a restart, counts at or below zero, and wrappers that work only when decoded.
class CountDownViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        registerScenes();
        // Counts run on the scaled timer, so those that are waited for to the end take a fraction
        // of their nominal seconds.
        Timer::setRate(20);
    }

    // Started with N, the first frame shows N in each member's own form.
    void membersShowTheirForm_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        // 90061 is 86400 + 3600 + 60 + 1, which puts a one in each field, so a field that is
        // dropped or swapped with the day shows up.
        QTest::newRow("label, a day and an hour, a minute, a second")
            << "label" << qint64(90061) << "倒计时 1天:01:01:01";
        QTest::newRow("with day, the same") << "withDay" << qint64(90061) << "1天 010101";
        // 360000 seconds are 100 hours: four days take 96 of them and leave 04 for the hour boxes.
        QTest::newRow("with day, hours within the day") << "withDay" << qint64(360000) << "4天 040000";
        // Without a day field the hours are not reduced: "100" gives its first two digits, "10",
        // to the two hour boxes, then come 00 minutes and 00 seconds, hence "100000".
        QTest::newRow("boxes, 100 hours: the first two digits") << "view" << qint64(360000) << "100000";
        // 245 seconds are 4 minutes 5 seconds, and 123 hours are cut to "12", so the boxes read
        // 12, 04, 05.
        QTest::newRow("boxes, 123 hours 4 minutes 5 seconds")
            << "view" << qint64(123 * 3600 + 245) << "120405";
        QTest::newRow("8 pm, 100 hours in full") << "wan8" << qint64(360000) << "100:00:00";
        QTest::newRow("8 pm, under an hour") << "wan8" << qint64(59 * 60 + 7) << "00:59:07";
    }
    void membersShowTheirForm() {
        QFETCH(QString, kind);
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        Member m = countDownMember(kind);
        QVERIFY(m.view);
        // No events are processed before the text is read, so the first frame has to be drawn
        // during the start call.
        m.start(seconds, {});
        QCOMPARE(m.shown(), shown);
        QVERIFY(runningCount(m.view.get()));
    }

    // Zero or below: the first frame shows zero and the count completes at once, finished.
    void zeroOrBelowCompletesAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        for (qint64 n : {qint64(0), qint64(-3)}) {
            // The suffix keeps the row names distinct for the two counts. The temporary name lasts
            // until the end of its statement, which is enough because newRow copies it.
            const QByteArray suffix = " " + QByteArray::number(n);
            QTest::newRow(QByteArray("view" + suffix).constData()) << "view" << n << "000000";
            QTest::newRow(QByteArray("withDay" + suffix).constData()) << "withDay" << n << "0天 000000";
            QTest::newRow(QByteArray("label" + suffix).constData()) << "label" << n << "倒计时 0天:00:00:00";
            QTest::newRow(QByteArray("wan8" + suffix).constData()) << "wan8" << n << "00:00:00";
        }
    }
    void zeroOrBelowCompletesAtOnce() {
        QFETCH(QString, kind);
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        Member m = countDownMember(kind);
        // Without this earlier count a fresh view could already read zero and the text check would
        // prove nothing. Its completion is empty, so the list below records only the second start.
        m.start(7, {}); // something else on show first
        QList<bool> ends;
        m.start(seconds, [&](bool finished) { ends << finished; });
        // Compared without waiting: the completion must have run once, with true, before start
        // returned.
        QCOMPARE(ends, QList<bool>{true});
        QCOMPARE(m.shown(), shown);
        QVERIFY(!runningCount(m.view.get()));
    }

    // N = 5: five during the first half second, four after it, zero at the end, then the
    // completion (finished).
    void countMovesWithTime_data() {
        QTest::addColumn<double>("at");
        QTest::addColumn<QString>("shown");
        // The text is the remaining time rounded to the nearest second: at 0.4 s, 4.6 are left and
        // show as 5; at 0.6 s, 4.4 show as 4; at 3.2 s, 1.8 show as 2.
        QTest::newRow("0.4 s") << 0.4 << "倒计时 0天:00:00:05";
        QTest::newRow("0.6 s") << 0.6 << "倒计时 0天:00:00:04";
        QTest::newRow("3.2 s") << 3.2 << "倒计时 0天:00:00:02";
        // With 0.2 s left the text is already zero, yet the completion must still be outstanding;
        // the display reaching zero and the count ending are separate moments.
        QTest::newRow("4.8 s") << 4.8 << "倒计时 0天:00:00:00";
    }
    void countMovesWithTime() {
        QFETCH(double, at);
        QFETCH(QString, shown);
        LSCountDownLabel view;
        QList<bool> ends;
        view.startAnmation(5, [&](bool finished) { ends << finished; });
        QAbstractAnimation* count = runningCount(&view);
        QVERIFY(count);
        QCOMPARE(count->duration(), Timer::milliseconds(5));
        // Pausing stops the clock from moving the count, so the frame read is the one for the time
        // set next. That time goes through the same scaling as the duration.
        count->pause();
        count->setCurrentTime(Timer::milliseconds(at));
        QCOMPARE(view.label()->text(), shown);
        QVERIFY(ends.isEmpty());
        count->resume();
        QTRY_COMPARE(ends, QList<bool>{true});
        QCOMPARE(view.label()->text(), QStringLiteral("倒计时 0天:00:00:00"));
    }

    // A new start ends the running count (finished false) and the digits follow the new one.
    void restartEndsTheEarlierCount() {
        std::unique_ptr<LSCountDownView> view(LSCountDownView::initWithAnmations(0));
        QList<QString> ends;
        view->startAnmation(600, [&](bool finished) { ends << QStringLiteral("first%1").arg(finished); });
        view->startAnmation(2, [&](bool finished) { ends << QStringLiteral("second%1").arg(finished); });
        // The first completion has to arrive during the second start, before any event is
        // processed.
        QCOMPARE(ends, QList<QString>{"first0"});
        // 600 seconds would show 00 in the seconds boxes, so "02" can only come from the new
        // count.
        QCOMPARE(digits({view->label5(), view->label6()}), QStringLiteral("02"));
        // Waits for the second end and also shows that the replaced count does not report again.
        QTRY_COMPARE(ends, (QList<QString>{"first0", "second1"}));
        QCOMPARE(digits({view->label1(), view->label2(), view->label3(), view->label4(), view->label5(),
                         view->label6()}),
                 QStringLiteral("000000"));
    }

    // The 8 pm countdown's colour and backgrounds follow the sale's state.
    void eightPmLookFollowsTheState_data() {
        QTest::addColumn<bool>("begun");
        QTest::addColumn<QString>("background");
        QTest::newRow("on") << true << LSWan8TimeLabel::kBegunImage;
        QTest::newRow("waiting") << false << LSWan8TimeLabel::kWaitingImage;
    }
    void eightPmLookFollowsTheState() {
        QFETCH(bool, begun);
        QFETCH(QString, background);
        // Guards the pixmap comparison below, which would mean little if the expected image did
        // not exist.
        QVERIFY(Image::exists(background));
        std::unique_ptr<LSWan8TimeLabel> view(LSWan8TimeLabel::initWithAnmationsContainDay(0));
        // Starts in the opposite state and another colour first, so the second start has to
        // replace both rather than leave a look that happened to match.
        view->startAnmation(30, Qt::red, !begun);
        view->startAnmation(30, Qt::blue, begun);
        // The size is checked first because the loop below would pass on an empty list.
        QCOMPARE(view->imgBgView().size(), 3);
        for (QLabel* image : view->imgBgView())
            QCOMPARE(image->pixmap().toImage(), Image::named(background).toImage());
        for (QLabel* digits : {view->hourLabel(), view->minuteLabel(), view->secondLabel()})
            QCOMPARE(digits->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }

    // Decoded wrappers hold their countdown and pass a start on; made in code they hold none and a
    // start does nothing.
    void wrappersWorkOnlyWhenDecoded_data() {
        QTest::addColumn<QString>("wrapper");
        QTest::addColumn<bool>("decoded");
        for (const char* name : {"timer", "withDay", "wan8"}) {
            QTest::newRow(QByteArray(QByteArray(name) + " decoded").constData()) << name << true;
            QTest::newRow(QByteArray(QByteArray(name) + " made in code").constData()) << name << false;
        }
    }
    void wrappersWorkOnlyWhenDecoded() {
        QFETCH(QString, wrapper);
        QFETCH(bool, decoded);
        QList<bool> ends;
        const auto done = [&](bool finished) { ends << finished; };
        std::unique_ptr<QWidget> holder;
        // Borrowed from the wrapper in each branch; it stays null when the wrapper was made in
        // code.
        QWidget* inner = nullptr;
        if (wrapper == QLatin1String("timer")) {
            auto* view = decoded ? LSTimerLabel::initWithCoder() : LSTimerLabel::initWithAnmations(100);
            holder.reset(view);
            inner = view->downLabel();
            // A count of zero completes inside the call, so the list can be checked afterwards
            // without waiting. A wrapper that holds no countdown drops the completion uncalled.
            view->startAnmation(0, done);
        } else if (wrapper == QLatin1String("withDay")) {
            auto* view =
                decoded ? LSTimeLabelWithDay::initWithCoder() : LSTimeLabelWithDay::initWithAnmations(1);
            holder.reset(view);
            inner = view->downLabel();
            view->startAnmation(0, done);
        } else {
            auto* view = decoded ? LSWan8Time::initWithCoder() : LSWan8Time::initWithAnmationsContainDay(1);
            holder.reset(view);
            inner = view->timeLabel();
            // This wrapper's start is spelled differently from the other two and also takes the
            // colour and the state flag.
            view->startAnimation(0, Qt::white, true, done);
        }
        QCOMPARE(inner != nullptr, decoded);
        // As a child of the wrapper, the countdown is deleted along with it, so the holder is the
        // only owner needed.
        if (inner) QCOMPARE(inner->parentWidget(), holder.get());
        QCOMPARE(ends, decoded ? QList<bool>{true} : QList<bool>{});
    }

    // The product page's wrapper keeps its countdown on its own edges.
    void dayWrapperPinsItsCountdown() {
        std::unique_ptr<LSTimeLabelWithDay> view(LSTimeLabelWithDay::initWithCoder());
        view->resize(180, 24);
        view->show();
        // Waits because a layout may set the child's geometry only once events run. The expected
        // rectangle is the wrapper's full 180 by 24, without margins.
        QTRY_COMPARE(view->downLabel()->geometry(), QRect(0, 0, 180, 24));
        view->startAnmation(90061);
        QCOMPARE(view->downLabel()->labelDay()->text(), QStringLiteral("1天"));
    }

    // A view that goes away ends its count's frames without a completion.
    void viewGoneStopsTheCount() {
        auto* view = new LSCountDownLabel;
        int ends = 0;
        view->startAnmation(3, [&](bool) { ++ends; });
        // The QPointer turns null when the animation object is destroyed, so the check after the
        // delete shows that the animation went with the view, not merely that it stopped.
        QPointer<QAbstractAnimation> count = runningCount(view);
        QVERIFY(count);
        delete view;
        QVERIFY(count.isNull());
        // Gives a completion that had been queued the chance to run, so the zero below covers late
        // calls too. A restart, by contrast, does report false.
        QCoreApplication::processEvents();
        QCOMPARE(ends, 0);
    }
};

NW_TEST(CountDownViewsTest)
#include "CountDownViewsTest.moc"
