#include "ui/CycleNotificationView.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/views/Tag.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
constexpr double kInterval = 2.0;
constexpr double kRate = 5; // 1 s -> 200 ms

QVariantList notices(const QStringList& texts) {
    QVariantList list;
    for (const QString& text : texts)
        list << QVariantMap{{QStringLiteral("msg"), text}, {QStringLiteral("type"), QStringLiteral("9")}};
    return list;
}

QLabel* styledLabel() {
    auto* label = new QLabel;
    label->setFont(QFont(QStringLiteral("Sans"), 13));
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(128, 128, 128); }"));
    return label;
}

// The text labels a person can see: on the banner, not hidden.
QList<QLabel*> visibleTexts(CycleNotificationView& banner) {
    QList<QLabel*> labels;
    for (QLabel* label : banner.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->objectName() != QLatin1String("cycleHorn") && label->isVisible() &&
            label->geometry().intersects(banner.rect()))
            labels << label;
    return labels;
}

// The text at rest in the banner's text frame, or "-" while none is.
QString shownText(CycleNotificationView& banner) {
    for (QLabel* label : visibleTexts(banner))
        if (label->y() == 0) return label->text();
    return QStringLiteral("-");
}

// When each new label joins the banner: the start of each change. For each start, whether the
// next change had started by `nextBy` seconds after it, a deadline on a timer of the same clock as
// the banner's: a timer due earlier fires first, however late both are.
class ChangeStarts final : public QObject {
public:
    ChangeStarts(QWidget* banner, double nextBy)
        : m_nextBy(nextBy) {
        m_clock.start();
        banner->installEventFilter(this);
    }
    QList<qint64> starts;
    QList<bool> nextInTime;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded &&
            static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            starts << m_clock.elapsed();
            const qsizetype made = starts.size();
            Timer::after(m_nextBy, this, [this, made] { nextInTime << (starts.size() > made); });
        }
        return false;
    }

private:
    double m_nextBy;
    QElapsedTimer m_clock;
};

struct Banner {
    CycleNotificationView view;
    Banner() {
        view.resize(375, 36);
        view.show();
    }
};
} // namespace

class CycleNotificationViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(kRate);
    }

    void emptyListShowsNothing() {
        Banner banner;
        QLabel* label = styledLabel();
        banner.view.setTimerWithTimeInterval(kInterval, label, {}, true, true);
        QVERIFY(banner.view.children().isEmpty());
        QVERIFY(!banner.view.firstLabel());
        banner.view.changeTextArrMsg(notices({QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(banner.view.children().isEmpty());
        delete label;
    }

    void setUpShowsTheFirstTextBesideTheHorn() {
        Banner banner;
        QLabel* label = styledLabel();
        banner.view.setTimerWithTimeInterval(kInterval, label, notices({QStringLiteral("独一条")}), true,
                                             true);
        QCOMPARE(banner.view.firstLabel(), label);
        QCOMPARE(label->geometry(), QRect(36, 0, 375 - 86, 36));
        QCOMPARE(Tag::of(label), 1);
        QCOMPARE(shownText(banner.view), QStringLiteral("独一条"));
        auto* horn = banner.view.findChild<QLabel*>(QStringLiteral("cycleHorn"));
        QVERIFY(horn && !horn->pixmap().isNull());
        QCOMPARE(horn->x(), 10);
        QCOMPARE(horn->y() + horn->height() / 2, 18);

        // One text never changes.
        bool later = false;
        Timer::after(3 * kInterval, &banner.view, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(banner.view.encollLocation(), 0);
        QCOMPARE(visibleTexts(banner.view), QList<QLabel*>{label});
    }

    // Three texts, 2 s apart: the first at once, the second slides in at 2 s while the first
    // vanishes at once, the third at 4 s pushing the second out at the top, the first again at 6 s.
    void threeTextsTakeTurns() {
        Banner banner;
        QLabel* first = styledLabel();
        banner.view.setTimerWithTimeInterval(kInterval, first, notices({"A", "B", "C"}), false, true);
        // A change started after the slide before it would come a slide later than the interval.
        ChangeStarts changes(&banner.view, kInterval + CycleNotificationView::kSlideDuration / 2);
        QCOMPARE(shownText(banner.view), QStringLiteral("A"));

        for (int position : {1, 2, 0}) {
            QTRY_COMPARE_WITH_TIMEOUT(banner.view.encollLocation(), qint64(position), 5000);
            if (position == 1) {
                QVERIFY(first->isHidden()); // gone at once, not slid out
                QCOMPARE(shownText(banner.view), QStringLiteral("-"));
            } else {
                // The outgoing text is still on screen, sliding out at the top.
                const QString previous = QStringList{"A", "B", "C"}.at(position == 0 ? 2 : position - 1);
                QPointer<QLabel> outgoing;
                for (QLabel* label : visibleTexts(banner.view))
                    if (label->text() == previous) outgoing = label;
                QVERIFY(outgoing);
                QTRY_VERIFY_WITH_TIMEOUT(!outgoing || outgoing->y() < 0, 5000);
            }
            const QString expected = QStringList{"A", "B", "C"}.at(position);
            QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), expected, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(visibleTexts(banner.view).size(), 1, 5000);
        }
        // Changes start one interval apart (the first one interval after the set-up): the 1 s
        // slide lies inside the interval, so each change follows the one before within the
        // interval and half a slide.
        const qint64 interval = Timer::milliseconds(kInterval);
        const QList<qint64> starts = changes.starts.mid(0, 3);
        QCOMPARE(starts.size(), 3);
        QVERIFY2(starts.at(0) >= interval - 10, qPrintable(QString::number(starts.at(0))));
        for (int i = 1; i < starts.size(); ++i) {
            const qint64 gap = starts.at(i) - starts.at(i - 1);
            QVERIFY2(gap >= interval - 10, qPrintable(QString::number(gap)));
        }
        QTRY_VERIFY(changes.nextInTime.size() >= 2);
        QCOMPARE(changes.nextInTime.mid(0, 2), (QList<bool>{true, true}));
        // The new labels take the first label's look.
        QLabel* shown = visibleTexts(banner.view).first();
        QCOMPARE(shown->font(), first->font());
        QCOMPARE(shown->styleSheet(), first->styleSheet());
        QCOMPARE(shown->geometry(), QRect(36, 0, 375 - 86, 36));
    }

    // The entries are push messages' texts: every label shows them as they are, never as HTML.
    void textsThatLookLikeHtml() {
        Banner banner;
        const QStringList texts{QStringLiteral("<b>停水</b>"), QStringLiteral("a &amp; <i>b</i>")};
        banner.view.setTimerWithTimeInterval(kInterval, styledLabel(), notices(texts), false, true);
        for (int position : {0, 1}) {
            QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), texts.at(position), 5000);
            for (QLabel* label : visibleTexts(banner.view))
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    void replacedListIsReadByTheNextChange() {
        Banner banner;
        banner.view.setTimerWithTimeInterval(kInterval, styledLabel(), notices({"A", "B", "C"}), false, true);
        QTRY_COMPARE_WITH_TIMEOUT(banner.view.encollLocation(), qint64(1), 5000);

        // Position 1 of a two-text list: the next change wraps round to the new first text.
        banner.view.changeTextArrMsg(notices({"X", "Y"}));
        QCOMPARE(banner.view.encollLocation(), qint64(1));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), QStringLiteral("X"), 5000);

        // One text left: the change that shows it is the last.
        banner.view.changeTextArrMsg(notices({"Z"}));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), QStringLiteral("Z"), 5000);
        QCOMPARE(banner.view.encollLocation(), qint64(0));
        ChangeStarts changes(&banner.view, kInterval);
        bool later = false;
        Timer::after(3 * kInterval, &banner.view, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(shownText(banner.view), QStringLiteral("Z"));
        QCOMPARE(changes.starts.size(), 0);

        // The caller starts it again once the list grows.
        banner.view.changeTextArrMsg(notices({"Z", "W"}));
        banner.view.repeadFuntion();
        QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), QStringLiteral("W"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), QStringLiteral("Z"), 5000);
    }

    void emptiedListEndsTheCycleWithoutText() {
        Banner banner;
        banner.view.setTimerWithTimeInterval(kInterval, styledLabel(), notices({"A", "B"}), false, true);
        banner.view.changeTextArrMsg({});
        QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), QString(), 5000);
        ChangeStarts changes(&banner.view, kInterval);
        bool later = false;
        Timer::after(3 * kInterval, &banner.view, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(changes.starts.size(), 0);
        QCOMPARE(shownText(banner.view), QString());
    }

    // A tap reports the position of the text shown; during a slide, that of the incoming text.
    void tapReportsThePositionShown() {
        Banner banner;
        QList<qint64> taps;
        QLabel* first = styledLabel();
        banner.view.setChickResult([&taps](qint64 position) { taps << position; });
        banner.view.setTimerWithTimeInterval(kInterval, first, notices({"A", "B", "C"}), true, true);
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        QCOMPARE(taps, QList<qint64>{0});

        QTRY_COMPARE_WITH_TIMEOUT(banner.view.encollLocation(), qint64(1), 5000);
        auto* incoming = qobject_cast<QLabel*>(Tag::find(&banner.view, int(banner.view.index())));
        QVERIFY(incoming && incoming->text() == QLatin1String("B"));
        QVERIFY(incoming->y() > 0); // still sliding in
        QTest::mouseClick(incoming, Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(taps, (QList<qint64>{0, 1}));
        // One recogniser, on the label shown.
        const QList<TapGestureRecognizer*> recognizers = banner.view.findChildren<TapGestureRecognizer*>();
        QCOMPARE(recognizers.size(), 1);
        QCOMPARE(recognizers.first()->view(), incoming);
    }

    // The set-up keeps its interval, tap flag and list; the list and the position shown can be
    // set by hand, and the next change moves on from the position set.
    void setUpValuesAndPlainAccessors() {
        Banner banner;
        QVERIFY(!banner.view.chickResult());
        QList<qint64> taps;
        banner.view.setChickResult([&taps](qint64 position) { taps << position; });
        banner.view.chickResult()(7);
        QCOMPARE(taps, QList<qint64>{7});
        const QVariantList texts = notices({"A", "B", "C"});
        banner.view.setTimerWithTimeInterval(kInterval, styledLabel(), texts, true, true);
        QCOMPARE(banner.view.myTimeInterval(), kInterval);
        QVERIFY(banner.view.canClick());
        QCOMPARE(banner.view.textArry(), texts);
        banner.view.setTextArry(notices({"X", "Y", "Z"}));
        banner.view.setEncollLocation(1);
        QCOMPARE(banner.view.encollLocation(), qint64(1));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(banner.view), QStringLiteral("Z"), 5000);
        QCOMPARE(banner.view.encollLocation(), qint64(2));

        Banner quiet;
        quiet.view.setTimerWithTimeInterval(2 * kInterval, styledLabel(), {QStringLiteral("纯文本")}, false,
                                            false);
        QVERIFY(!quiet.view.canClick());
        QCOMPARE(quiet.view.myTimeInterval(), 2 * kInterval);
    }

    void tapsOffReportNothing() {
        Banner banner;
        int taps = 0;
        QLabel* first = styledLabel();
        banner.view.setChickResult([&taps](qint64) { ++taps; });
        banner.view.setTimerWithTimeInterval(kInterval, first, {QStringLiteral("纯文本")}, false, false);
        QCOMPARE(first->text(), QStringLiteral("纯文本"));
        QVERIFY(banner.view.findChildren<TapGestureRecognizer*>().isEmpty());
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        QCOMPARE(taps, 0);
    }

    // The pending change is the banner's own: it goes with the banner and never runs on a dead one.
    void pendingChangeGoesWithTheBanner() {
        auto* banner = new CycleNotificationView;
        banner->resize(375, 36);
        banner->setTimerWithTimeInterval(kInterval, styledLabel(), notices({"A", "B"}), false, true);
        QList<QPointer<QTimer>> pending;
        for (QTimer* timer : banner->findChildren<QTimer*>())
            if (timer->isActive()) pending << timer;
        QVERIFY(!pending.isEmpty());
        delete banner;
        for (const QPointer<QTimer>& timer : std::as_const(pending))
            QVERIFY(timer.isNull());
        // Past the time it was due, nothing ran (a change on the dead banner would crash here).
        QObject waiter;
        bool later = false;
        Timer::after(2 * kInterval, &waiter, [&] { later = true; });
        QTRY_VERIFY(later);
    }
};

NW_TEST(CycleNotificationViewTest)
#include "CycleNotificationViewTest.moc"
