#include "app/AppScenes.h"
#include "mall/home/LSViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"
#include "ui/CycleNotificationView.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
QVariantList messages(const QStringList& texts) {
    QVariantList list;
    for (const QString& text : texts)
        list << QVariantMap{{QStringLiteral("msg"), text}, {QStringLiteral("type"), QStringLiteral("9")}};
    return list;
}

QStringList storedTexts() {
    QStringList texts;
    for (const QVariant& entry :
         PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList()))
        texts << entry.toMap().value(QStringLiteral("msg")).toString();
    return texts;
}

// The list file changed, as the push router and the message pages announce it.
void listChanged(const QStringList& texts) {
    PVAppDelegate::shared()->writeFirstPageMsg(messages(texts));
    NotificationCenter::defaultCenter()->post(NotificationNames::ScrollDisplay);
}

// The label resting in the line (at the top of the banner, on screen), or none.
QLabel* shownLabel(CycleNotificationView* line) {
    for (QLabel* label : line->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->objectName() != QLatin1String("cycleHorn") && label->isVisible() && label->y() == 0)
            return label;
    return nullptr;
}

// The text resting in the line, or "-".
QString shownText(CycleNotificationView* line) {
    QLabel* label = shownLabel(line);
    return label ? label->text() : QStringLiteral("-");
}

// The home tab's page in the app's window, with a village chosen and the guide seen (the page
// follows the list file from its load on).
struct NoticeHome {
    Window* window;
    LSViewController* page;
    CycleNotificationView* line;

    NoticeHome() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        page = new LSViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
        line = page->view()->findChild<CycleNotificationView*>(QStringLiteral("noticeLine"));
    }
    ~NoticeHome() { delete window; }
    NoticeHome(const NoticeHome&) = delete;
    NoticeHome& operator=(const NoticeHome&) = delete;
};
} // namespace

// The home tab's notice line: the message list's texts in the rotating banner.
class NoticeLineTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10); // the 2 s interval in 200 ms
    }

    void lineShowsTheListAtLoad() {
        PVAppDelegate::shared()->writeFirstPageMsg(messages({"门禁报警"}));
        NoticeHome home;
        QVERIFY(home.line);
        QCOMPARE(home.line->height(), 36);
        QCOMPARE(shownText(home.line), QStringLiteral("门禁报警"));
        QVERIFY(home.line->findChild<QPushButton*>(QStringLiteral("noticeIgnoreBtn"))->isVisible());
    }

    void emptyListLeavesNoLine() {
        NoticeHome home;
        QCOMPARE(home.line->height(), 0);
        QVERIFY(!home.line->firstLabel());

        // The first message sets the line up.
        listChanged({"烟雾报警"});
        QCOMPARE(home.line->height(), 36);
        QCOMPARE(shownText(home.line), QStringLiteral("烟雾报警"));
    }

    // After "SCROLLDISPLAY" the line takes the new list and, holding two or more, rotates.
    void lineFollowsTheList() {
        PVAppDelegate::shared()->writeFirstPageMsg(messages({"A"}));
        NoticeHome home;
        listChanged({"A", "B"});
        QTRY_COMPARE(shownText(home.line), QStringLiteral("B"));
        QTRY_COMPARE(shownText(home.line), QStringLiteral("A"));

        // Emptied: no line.
        listChanged({});
        QCOMPARE(home.line->height(), 0);

        // One message again after the rotation: that message is shown, not the last one seen.
        listChanged({"C"});
        QCOMPARE(home.line->height(), 36);
        QTRY_COMPARE(shownText(home.line), QStringLiteral("C"));
        bool later = false;
        Timer::after(5.0, home.page, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(shownText(home.line), QStringLiteral("C"));

        // Growing past one again starts the rotation once more.
        listChanged({"C", "D"});
        QTRY_COMPARE(shownText(home.line), QStringLiteral("D"));
        QTRY_COMPARE(shownText(home.line), QStringLiteral("C"));
    }

    // A notice longer than the line ends in "…" within the text's room, the first as the ones
    // that slide in after it; nothing of it is drawn under "忽略".
    void longNoticeIsElided() {
        const QStringList texts{QStringLiteral("小区将于本周六上午九点至下午五点对二次供水设施进行清洗消毒，"
                                               "届时全区停水，请提前做好储水准备"),
                                QStringLiteral("二期地下车库本月十五日起进行地坪翻新施工，施工期间请将车辆停"
                                               "放至地面临时车位，给您带来不便敬请谅解")};
        PVAppDelegate::shared()->writeFirstPageMsg(messages(texts));
        NoticeHome home;
        auto* ignore = home.line->findChild<QPushButton*>(QStringLiteral("noticeIgnoreBtn"));
        for (const QString& text : texts) {
            // Checked while it rests there, before the next change.
            QTRY_VERIFY(shownLabel(home.line) && text.startsWith(shownText(home.line).left(8)));
            QLabel* label = shownLabel(home.line);
            const QString shown = label->text();
            QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
            QVERIFY(text.startsWith(shown.chopped(1)));
            QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
            QVERIFY(label->geometry().right() < ignore->x());

            // The button's area without the button: the line's white, below its top rule.
            ignore->hide();
            const QImage under = home.line->grab(ignore->geometry().adjusted(0, 1, 0, 0)).toImage();
            ignore->show();
            for (int y = 0; y < under.height(); ++y)
                for (int x = 0; x < under.width(); ++x)
                    QCOMPARE(QColor(under.pixel(x, y)), QColor(Qt::white));
        }
    }

    // "忽略" drops the message shown from the file; the last one takes the line away.
    void ignoreDropsTheMessageShown() {
        PVAppDelegate::shared()->writeFirstPageMsg(messages({"A", "B", "C"}));
        NoticeHome home;
        auto* ignore = home.line->findChild<QPushButton*>(QStringLiteral("noticeIgnoreBtn"));
        QTRY_COMPARE(home.line->encollLocation(), qint64(1));
        QTest::ignoreMessage(QtInfoMsg, "忽略通知-----");
        QTest::mouseClick(ignore, Qt::LeftButton);
        QCOMPARE(storedTexts(), (QStringList{"A", "C"}));

        QTest::ignoreMessage(QtInfoMsg, "忽略通知-----");
        QTest::mouseClick(ignore, Qt::LeftButton);
        QCOMPARE(storedTexts().size(), 1);
        // The line moves on to the one message left before it can be dropped.
        QTRY_COMPARE(home.line->encollLocation(), qint64(0));
        QTest::ignoreMessage(QtInfoMsg, "忽略通知-----");
        QTest::mouseClick(ignore, Qt::LeftButton);
        QVERIFY(storedTexts().isEmpty());
        QCOMPARE(home.line->height(), 0);
    }
};

NW_TEST(NoticeLineTest)
#include "NoticeLineTest.moc"
