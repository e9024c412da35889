/*
 * Presents alert controllers from a page in a small window and checks the buttons on screen, the
 * handlers that run and where keyboard focus goes. A test builds a Fixture, presents one or two
 * alerts from its page and answers them by button title. Closing takes time, so what follows a
 * press is awaited with the QTRY macros, while plain checks right after a press show that nothing
 * has run yet. The list returned by AlertController::visibleAlerts() is shared by all alerts, and
 * init() asks for a fresh state before each test. The Fixture's journal stays empty as long as the
 * page beneath is left undisturbed.
 */
#include "platform/ui/controls/AlertController.h"
#include "RecordingPage.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertContainer.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
using Style = AlertAction::Style;

// Title and style of one action, without a handler, so that a data row can hold a whole list of
// them. buttonOrder() turns each into an AlertAction.
struct ActionSpec {
    QString title;
    Style style;
};
} // namespace

// Lets QTest store the list as a column and fetch it again by type. The macro has to be used at
// global scope, so it comes after the anonymous namespace is closed.
Q_DECLARE_METATYPE(QList<ActionSpec>)

class AlertControllerTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared before the window because the page is given its address. Members are destroyed
        // in reverse order, so the journal outlives the window.
        QStringList journal;
        Window window;
        // Handed to the navigation controller in the constructor and not deleted by the Fixture.
        RecordingPage* page = nullptr;
        Fixture() {
            page = new RecordingPage(QStringLiteral("P"), &journal);
            window.setRootViewController(new NavigationController(page));
            window.show();
            // Drops whatever building and showing the page wrote, so a later isEmpty() check
            // speaks only about what the alerts caused.
            journal.clear();
        }
    };

    // Returns the buttons as a user would read them. findChildren() follows the object tree, which
    // says nothing about position, so the list is sorted by where each button really lies. Buttons
    // count as one row only when their y is exactly equal: (10, 200) comes before (150, 200), and
    // both come before (10, 250).
    static QList<QPushButton*> buttonsOnScreen(AlertController* alert) {
        QList<QPushButton*> buttons =
            alert->view()->findChildren<QPushButton*>(QStringLiteral("AlertControllerButton"));
        QWidget* cover = alert->view();
        // Reading order: top to bottom, then left to right.
        std::sort(buttons.begin(), buttons.end(), [cover](QPushButton* a, QPushButton* b) {
            // Both points are taken in the cover's coordinates, because the buttons' own positions
            // are relative to their parents and could not be compared if those differ. mapTo()
            // requires the cover to be an ancestor of the button.
            const QPoint pa = a->mapTo(cover, QPoint(0, 0));
            const QPoint pb = b->mapTo(cover, QPoint(0, 0));
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        return buttons;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Timed steps take a twentieth of their nominal length, which keeps the waits short while
        // still leaving a moment in which an alert is closing.
        Timer::setRate(20);
    }

    // The rows fix the place of the cancel action whatever the order of adding. With two buttons
    // it comes first and the pair shares a row; with three, or in an action sheet, it moves to the
    // end, even when it was added first as in the sheet row.
    void buttonOrder_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QList<ActionSpec>>("actions");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("alert, confirm added before cancel")
            << false << QList<ActionSpec>{{"重新登录", Style::Default}, {"取消", Style::Cancel}}
            << QStringList{"取消", "重新登录"} << true;
        QTest::newRow("alert, one button")
            << false << QList<ActionSpec>{{"确定", Style::Cancel}} << QStringList{"确定"} << false;
        QTest::newRow("alert, three buttons") << false
                                              << QList<ActionSpec>{{"保存", Style::Default},
                                                                   {"取消", Style::Cancel},
                                                                   {"删除", Style::Destructive}}
                                              << QStringList{"保存", "删除", "取消"} << false;
        QTest::newRow("action sheet, cancel last") << true
                                                   << QList<ActionSpec>{{"取消", Style::Cancel},
                                                                        {"拍照", Style::Default},
                                                                        {"从相册选择", Style::Default}}
                                                   << QStringList{"拍照", "从相册选择", "取消"} << false;
    }
    void buttonOrder() {
        QFETCH(bool, sheet);
        QFETCH(QList<ActionSpec>, actions);
        QFETCH(QStringList, expected);
        QFETCH(bool, sideBySide);
        Fixture f;
        auto* alert = AlertController::alertControllerWithTitle(
            QStringLiteral("提示"), QStringLiteral("确定删除这张图片吗"),
            sheet ? AlertController::Style::ActionSheet : AlertController::Style::Alert);
        for (const ActionSpec& spec : actions)
            alert->addAction(AlertAction(spec.title, spec.style));
        f.page->presentViewController(alert, true);
        // The order is checked twice: here as the controller reports it, and below as the buttons
        // are actually laid out. Either could be wrong on its own.
        QCOMPARE(alert->buttonTitles(), expected);
        const QList<QPushButton*> buttons = buttonsOnScreen(alert);
        QStringList shown;
        for (QPushButton* button : buttons)
            shown << button->text();
        QCOMPARE(shown, expected);
        // The column has a meaning only for a pair. Rows with one or three buttons give false, but
        // nothing is compared for them.
        if (buttons.size() == 2) QCOMPARE(buttons.at(0)->y() == buttons.at(1)->y(), sideBySide);
        QCOMPARE(alert->view()->findChild<QLabel*>(QStringLiteral("AlertControllerTitle"))->text(),
                 QStringLiteral("提示"));
        QCOMPARE(alert->view()->findChild<QLabel*>(QStringLiteral("AlertControllerMessage"))->text(),
                 QStringLiteral("确定删除这张图片吗"));
        // The sheet's bottom edge only has to lie in the lower half of the window. The alert's
        // centre may miss the middle by one pixel, since halving an odd height in integers rounds.
        QWidget* box = alert->view()->findChild<QWidget*>(QStringLiteral("AlertControllerBox"));
        if (sheet) // a panel at the bottom
            QVERIFY(box->geometry().bottom() > f.window.height() / 2);
        else // a box in the middle
            QVERIFY(qAbs(box->geometry().center().y() - f.window.height() / 2) <= 1);
        // The view covers the whole window, not just the box, whichever style is used.
        QCOMPARE(alert->view()->geometry(), f.window.rect());
    }

    void tappedButtonRunsItsHandlerAfterTheAlertHasGone_data() {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("alert, cancel") << false << "取消";
        QTest::newRow("alert, confirm") << false << "重新登录";
        QTest::newRow("sheet, cancel") << true << "取消";
        QTest::newRow("sheet, destructive") << true << "删除";
    }
    void tappedButtonRunsItsHandlerAfterTheAlertHasGone() {
        QFETCH(bool, sheet);
        QFETCH(QString, pressed);
        Fixture f;
        auto* alert = AlertController::alertControllerWithTitle(
            QStringLiteral("异常提示"), QStringLiteral("您的账号已在其他地方登录"),
            sheet ? AlertController::Style::ActionSheet : AlertController::Style::Alert);
        QStringList ran;
        bool goneWhenRun = false;
        // Makes a handler that notes its own title. The title is captured by value because the
        // parameter is gone once this lambda returns; the rest are locals of the test, which
        // outlive the wait below.
        auto handler = [&](const QString& title) {
            return [&, title] {
                ran << title;
                // Sampled inside the handler, since a check after the wait could not tell whether
                // the alert went before or after it. Both signs are needed: off the visible list
                // and no longer linked to a presenter. Reading the presenter also relies on the
                // alert object still existing when its handler runs.
                goneWhenRun =
                    AlertController::visibleAlerts().isEmpty() && !alert->presentingViewController();
            };
        };
        alert->addAction(AlertAction(QStringLiteral("取消"), Style::Cancel, handler(QStringLiteral("取消"))));
        alert->addAction(AlertAction(sheet ? QStringLiteral("删除") : QStringLiteral("重新登录"),
                                     sheet ? Style::Destructive : Style::Default,
                                     handler(sheet ? QStringLiteral("删除") : QStringLiteral("重新登录"))));
        f.page->presentViewController(alert, true);
        // An alert counts as visible as soon as it is presented, even though the presentation is
        // animated.
        QCOMPARE(AlertController::visibleAlerts(), QList<AlertController*>{alert});
        // A true result means that the press was accepted, not that the handler has run. Once a
        // press is accepted, the alert refuses the next one, so one answer cannot run a handler
        // twice.
        QVERIFY(alert->pressButton(pressed));
        QVERIFY(ran.isEmpty());                // the alert fades first
        QVERIFY(!alert->pressButton(pressed)); // no second tap
        QTRY_COMPARE(ran, QStringList{pressed});
        QVERIFY(goneWhenRun);
        QVERIFY(f.journal.isEmpty()); // the page under it stayed on screen throughout
        QVERIFY(!f.page->presentedViewController());
    }

    // Both alerts carry a button with the same title, so only the recorded words show whose
    // handler ran. The lower alert is answered first, which takes a controller out of the middle
    // of the presentation chain.
    void twoAlertsAtOnceEachRunTheirOwnHandlers() {
        Fixture f;
        QStringList ran;
        auto* first = AlertController::alertControllerWithTitle(QStringLiteral("第一"), QString(),
                                                                AlertController::Style::Alert);
        first->addAction(
            AlertAction(QStringLiteral("好"), Style::Default, [&] { ran << QStringLiteral("first"); }));
        auto* second = AlertController::alertControllerWithTitle(
            QStringLiteral("第二"), QStringLiteral("内容"), AlertController::Style::Alert);
        second->addAction(
            AlertAction(QStringLiteral("好"), Style::Default, [&] { ran << QStringLiteral("second"); }));
        f.page->presentViewController(first, false);
        f.page->presentViewController(second, false);
        QCOMPARE(AlertController::visibleAlerts(), (QList<AlertController*>{first, second}));
        // The page already has an alert up when it presents the second one, so the second is
        // stacked on the first instead of being refused or replacing it.
        QCOMPARE(second->presentingViewController(), first);

        // The lower one answered first: the upper one stays, now over the page.
        QVERIFY(first->pressButton(QStringLiteral("好")));
        QTRY_COMPARE(ran, QStringList{"first"});
        QCOMPARE(AlertController::visibleAlerts(), QList<AlertController*>{second});
        QVERIFY(second->view()->isVisible());
        // With the first alert gone, the second is linked to what presented the first. That is the
        // page's navigation controller, not the page itself, although the page was asked to
        // present.
        QCOMPARE(second->presentingViewController(), f.page->navigationController());
        QVERIFY(second->pressButton(QStringLiteral("好")));
        QTRY_COMPARE(ran, (QStringList{"first", "second"}));
        QVERIFY(AlertController::visibleAlerts().isEmpty());
        QVERIFY(f.journal.isEmpty());
    }

    void handlerCanPutUpTheNextAlert() {
        Fixture f;
        auto* question = AlertController::alertControllerWithTitle(
            QStringLiteral("提示"), QStringLiteral("确定删除吗"), AlertController::Style::Alert);
        // Built before the question because the question's handler captures this pointer by
        // reference. Presenting it waits until that handler runs.
        auto* done = AlertController::alertControllerWithTitle(QStringLiteral("已删除"), QString(),
                                                               AlertController::Style::Alert);
        done->addAction(AlertAction(QStringLiteral("好"), Style::Cancel));
        question->addAction(AlertAction(QStringLiteral("确定"), Style::Default,
                                        [&] { f.page->presentViewController(done, true); }));
        f.page->presentViewController(question, true);
        QVERIFY(question->pressButton(QStringLiteral("确定")));
        QTRY_COMPARE(AlertController::visibleAlerts(), QList<AlertController*>{done});
        // The question has left the chain before its handler runs, so the new alert hangs from the
        // navigation controller and not from an alert that is going away.
        QCOMPARE(done->presentingViewController(), f.page->navigationController());
        // Waited for separately: an animated alert is on the visible list before it has finished
        // appearing.
        QTRY_COMPARE(done->appearanceState(), ViewController::AppearanceState::Appeared);
    }

    // Covers a missing title, a second cancel action, a press on an unknown title and an action
    // without a handler.
    void oddInputs() {
        Fixture f;
        auto* alert = AlertController::alertControllerWithTitle(QString(), QStringLiteral("只有内容"),
                                                                AlertController::Style::Alert);
        alert->addAction(AlertAction(QStringLiteral("取消"), Style::Cancel));
        // The expected message has to be announced before the call that logs it, and the test
        // fails if it never comes. The second cancel action is then dropped, which leaves one
        // title.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("second cancel action")));
        alert->addAction(AlertAction(QStringLiteral("也取消"), Style::Cancel));
        QCOMPARE(alert->buttonTitles(), QStringList{"取消"});
        f.page->presentViewController(alert, false);
        // The title label exists even for an empty title and is only hidden, so findChild() gives
        // a widget to ask.
        QVERIFY(!alert->view()->findChild<QLabel*>(QStringLiteral("AlertControllerTitle"))->isVisible());
        // An unknown title is refused and changes nothing: the alert still accepts the proper
        // press that follows.
        QVERIFY(!alert->pressButton(QStringLiteral("没有这个")));
        QVERIFY(alert->pressButton(QStringLiteral("取消"))); // an action without a handler just closes
        QTRY_VERIFY(AlertController::visibleAlerts().isEmpty());
    }

    // A modal alert takes the keyboard: keys typed at the window while it is up (Tab too) reach
    // no field under it; once it has gone the field has the keyboard back.
    void modalAlertTakesTheKeyboard_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("alert") << "alert";
        QTest::newRow("action sheet") << "sheet";
        QTest::newRow("alert container") << "container";
    }
    void modalAlertTakesTheKeyboard() {
        QFETCH(QString, kind);
        Fixture f;
        // Keys go to the native window instead of a widget, so Qt's own focus handling chooses the
        // receiver. Sending them to a widget directly would bypass what is being tested. The
        // handle exists because the Fixture has shown the window.
        QWindow* window = f.window.windowHandle();
        auto* field = new QLineEdit(f.page->view());
        field->setGeometry(20, 100, 200, 30);
        field->show();
        // The click below is aimed at a position, so the window has to stop moving first.
        TestSupport::waitUntilStill(&f.window);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, field->mapTo(&f.window, QPoint(5, 5)));
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(window, 'a');
        QTest::keyClick(window, 'b');
        // Shows that typing does reach the field while nothing covers it. Without this, unchanged
        // text later on would prove nothing.
        QCOMPARE(field->text(), QStringLiteral("ab"));

        // The kinds differ in how they are answered and how one sees that they have gone. These
        // two functions hide that, so the checks after the branches are the same for all.
        std::function<void()> answer;
        std::function<bool()> gone;
        // Constructed for every kind but shown only for the container row. Declared after the
        // Fixture, it is destroyed before the page it was given.
        AlertContainer container(f.page);
        if (kind == QStringLiteral("container")) {
            // A guarded pointer, because the content may be destroyed on closing. The gone check
            // therefore accepts either a null pointer or a hidden widget.
            const QPointer<QWidget> content = new QWidget;
            content->resize(200, 80);
            container.setContainerView(content);
            container.setButtonTitles({QStringLiteral("确定")});
            container.setOnButtonTouchUpInside([](AlertContainer* shown, int) { shown->close(); });
            container.show();
            answer = [content] {
                // The search starts from the content's window because the button belongs to the
                // container and not to the content. It is clicked with the mouse, so it has to be
                // at rest first.
                auto* button =
                    content->window()->findChild<QPushButton*>(QStringLiteral("AlertContainerButton"));
                QVERIFY(button);
                TestSupport::waitUntilStill(button);
                QTest::mouseClick(button, Qt::LeftButton);
            };
            gone = [&container, content] {
                return !container.isShown() && (!content || !content->isVisible());
            };
        } else {
            auto* alert = AlertController::alertControllerWithTitle(
                QStringLiteral("提示"), QStringLiteral("邀请码无效或已过期"),
                kind == QStringLiteral("sheet") ? AlertController::Style::ActionSheet
                                                : AlertController::Style::Alert);
            alert->addAction(AlertAction(QStringLiteral("确定"), Style::Cancel));
            f.page->presentViewController(alert, true);
            answer = [alert] { QVERIFY(alert->pressButton(QStringLiteral("确定"))); };
            gone = [] { return AlertController::visibleAlerts().isEmpty(); };
        }
        // Checked without a wait: the field has to lose focus as soon as the alert is up, or the
        // first keys would still reach it.
        QVERIFY(!field->hasFocus());
        // Tab stands between two letters on purpose of order: if it moved focus back to the field,
        // the D after it would show up in the text.
        for (const int key : {int(Qt::Key_C), int(Qt::Key_Tab), int(Qt::Key_D)})
            QTest::keyClick(window, Qt::Key(key), Qt::NoModifier);
        QTest::keyClick(window, 'e');
        QCOMPARE(field->text(), QStringLiteral("ab"));
        QVERIFY(!field->hasFocus());

        answer();
        QTRY_VERIFY(gone());
        // Focus may come back a little after the alert has gone, so it has its own wait. The text
        // then becomes "abf", which also shows that the keys typed meanwhile were not kept and
        // delivered late.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(window, 'f');
        QCOMPARE(field->text(), QStringLiteral("abf"));
    }

    // A text field under the message: configured before it shows, between the message and the
    // buttons, focused when the alert is up, kept with its text when the alert is rebuilt, and
    // read by the handler.
    void textField() {
        Fixture f;
        auto* alert = AlertController::alertControllerWithTitle(
            QStringLiteral("消息"), QStringLiteral("输入"), AlertController::Style::Alert);
        alert->addTextFieldWithConfigurationHandler([](QLineEdit* field) {
            field->setPlaceholderText(QStringLiteral("请输入"));
            field->setInputMethodHints(Qt::ImhDigitsOnly);
        });
        QString read;
        alert->addAction(AlertAction(QStringLiteral("取消"), Style::Cancel));
        // Reads the field through the alert when the handler runs, not when it is added. The field
        // list therefore has to stay filled after the alert has closed.
        alert->addAction(AlertAction(QStringLiteral("确定"), Style::Default,
                                     [&] { read = alert->textFields().first()->text(); }));
        f.page->presentViewController(alert, false);
        QCOMPARE(alert->textFields().size(), 1);
        QLineEdit* field = alert->textFields().first();
        QCOMPARE(field->placeholderText(), QStringLiteral("请输入"));
        QVERIFY(field->isVisible());
        QTRY_VERIFY(field->hasFocus());
        QWidget* cover = alert->view();
        // All heights are compared in the cover's coordinates, since label, field and buttons may
        // have different parents.
        const int fieldY = field->mapTo(cover, QPoint(0, 0)).y();
        QVERIFY(fieldY > cover->findChild<QLabel*>(QStringLiteral("AlertControllerMessage"))
                             ->mapTo(cover, QPoint(0, 0))
                             .y());
        for (QPushButton* button : buttonsOnScreen(alert))
            QVERIFY(button->mapTo(cover, QPoint(0, 0)).y() > fieldY);
        field->setText(QStringLiteral("45"));
        // Changing the message of a shown alert makes it lay itself out again. The same QLineEdit
        // has to survive this, or the pointer held here would dangle and the typed "45" would be
        // lost before the handler reads it.
        alert->setMessage(QStringLiteral("再输入"));
        QCOMPARE(alert->textFields().first(), field);
        QVERIFY(alert->pressButton(QStringLiteral("确定")));
        QTRY_COMPARE(read, QStringLiteral("45"));
    }
};

NW_TEST(AlertControllerTest)
#include "AlertControllerTest.moc"
