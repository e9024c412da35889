#include "AccountFixture.h"
#include "account/PVNewLoginVC.h"
#include "account/PVTestViewController.h"
#include "account/PVUserProtocolVC.h"
#include "account/logOutAlertViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>

using namespace AccountTest;

// The user agreement, the not-logged-in pop-up and the developers' test page.
class AgreementPagesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        registerScenes();
    }

    // The agreement: its text (4,568 UTF-16 units, the opening and twelve chapters, the platform
    // and its operator named), read-only, scrolling within the screen below the navigation bar.
    void agreementText() {
        const QString text = PVUserProtocolVC::agreementText();
        QCOMPARE(text.size(), 4568);
        QVERIFY(text.contains(QStringLiteral("栎邻居")));
        QVERIFY(text.contains(QStringLiteral("栖澜")));
        const QStringList chapters{"一、定义",         "二、协议范围",         "三、关于本服务",
                                   "四、软件的获取",   "五、软件的安装与卸载", "六、软件的更新",
                                   "七、用户注册",     "八、用户个人信息保护", "九、主要权利义务条款",
                                   "十、知识产权声明", "十一、终端安全责任",   "十二、其他"};
        qsizetype at = text.indexOf(QStringLiteral("1.您点击同意本协议并完成注册程序后")); // the opening
        QVERIFY(at > 0);
        for (const QString& chapter : chapters) {
            const qsizetype next = text.indexOf(QLatin1Char('\n') + chapter + QLatin1Char('\n'));
            QVERIFY2(next > at, qPrintable(chapter));
            at = next;
        }

        Stack stack;
        auto* page = new PVUserProtocolVC;
        stack.push(page);
        QCOMPARE(page->title(), QStringLiteral("用户协议"));
        QVERIFY(!stack.nav->isNavigationBarHidden());
        QPlainTextEdit* textView = page->textView();
        QCOMPARE(textView->toPlainText(), text);
        QVERIFY(textView->isReadOnly());
        QCOMPARE(textView->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
        QVERIFY(textView->verticalScrollBar()->maximum() > 0);
        // The text keeps its margin from both edges of the screen.
        const QImage drawn = textView->viewport()->grab().toImage();
        int left = drawn.width();
        int right = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qGray(drawn.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QVERIFY(right >= 0);
        QVERIFY2(left >= PVUserProtocolVC::kTextMargin - 1, qPrintable(QString::number(left)));
        QVERIFY2(right < Screen::width() - PVUserProtocolVC::kTextMargin + 1,
                 qPrintable(QString::number(right)));
        textView->setFocus();
        QTest::keyClicks(textView, QStringLiteral("x"));
        QCOMPARE(textView->toPlainText(), text);
    }

    // The agreement scrolls by a finger, as every page of text does: a drag moves the text and
    // selects none of it, with the app's indicator and no desktop scroll bar beside it.
    void agreementScrollsByFinger() {
        Stack stack;
        auto* page = new PVUserProtocolVC;
        stack.push(page);
        QPlainTextEdit* textView = page->textView();
        QTRY_VERIFY(textView->isVisible());
        QVERIFY(!textView->verticalScrollBar()->isVisible());
        QWidget* viewport = textView->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(180, 450));
        for (int y = 400; y >= 100; y -= 100)
            QTest::mouseMove(viewport, QPoint(180, y));
        QVERIFY(textView->verticalScrollBar()->value() > 0);
        // The app's indicator is drawn, dark on the white page, at the right edge.
        QWidget* indicator = viewport->findChild<QWidget*>(QStringLiteral("ScrollAreaVerticalIndicator"));
        QVERIFY(indicator->isVisible());
        QVERIFY(indicator->x() > viewport->width() - 8);
        const QColor drawn = viewport->grab().toImage().pixelColor(indicator->geometry().center());
        QVERIFY2(drawn.lightness() < 200, qPrintable(drawn.name()));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(180, 100));
        QVERIFY(!textView->textCursor().hasSelection());
        QVERIFY(!textView->verticalScrollBar()->isVisible());
    }

    // The nib's message unless the not-logged-in text is asked for, by the second form only.
    void popupMessage_data() {
        QTest::addColumn<int>("form"); // 0: louOutWithVC(vc, back); 1: with noLog NO; 2: YES
        QTest::addColumn<QString>("message");
        QTest::newRow("two arguments") << 0 << logOutAlertViewController::kNibMessage;
        QTest::newRow("noLog NO") << 1 << logOutAlertViewController::kNibMessage;
        QTest::newRow("noLog YES") << 2 << logOutAlertViewController::kNotLoggedInMessage;
    }
    void popupMessage() {
        QFETCH(int, form);
        QFETCH(QString, message);
        Stack stack;
        auto* page = stack.push(new ViewController);
        auto* popup = new logOutAlertViewController;
        if (form == 0)
            popup->louOutWithVC(page, false);
        else
            popup->louOutWithVC(page, false, form == 2);
        QTRY_COMPARE(PopupPresenter::popupViewControllers(page), QList<ViewController*>{popup});
        // What it keeps: the page it is shown over, the back flag, the not-logged-in flag.
        QCOMPARE(popup->currVC(), page);
        QVERIFY(!popup->isBack());
        QCOMPARE(popup->isNotLog(), form == 2);
        auto* text = label(popup->view(), QStringLiteral("alertTextView"));
        QCOMPARE(text->text(), message);
        if (form == 2) QCOMPARE(text->height(), logOutAlertViewController::kNotLoggedInMessageHeight);
        QVERIFY(text->isVisible());
    }

    // Tag 0 closes the pop-up and leaves the page only when asked to; any other tag also presents
    // the login pages.
    void popupButtons_data() {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<bool>("back");
        QTest::newRow("tag 0, stay") << "leftBtn" << false;
        QTest::newRow("tag 0, back") << "leftBtn" << true;
        QTest::newRow("login, stay") << "rightBtn" << false;
        QTest::newRow("login, back") << "rightBtn" << true;
    }
    void popupButtons() {
        QFETCH(QString, buttonName);
        QFETCH(bool, back);
        Stack stack;
        auto* page = stack.push(new ViewController);
        auto* earlier = new ViewController;
        earlier->view()->resize(100, 100);
        PopupPresenter::presentPopupViewController(page, earlier, {}, false);
        auto* popup = new logOutAlertViewController;
        popup->louOutWithVC(page, back);
        QTRY_COMPARE(PopupPresenter::popupViewControllers(page), QList<ViewController*>{popup});
        QCOMPARE(popup->isBack(), back);
        QPushButton* answer = button(popup->view(), buttonName);
        QCOMPARE(Tag::of(answer) != 0, buttonName == QLatin1String("rightBtn"));
        tap(answer);
        QTRY_VERIFY(PopupPresenter::popupViewControllers(page).isEmpty());
        const bool login = buttonName == QLatin1String("rightBtn");
        if (login) {
            QTRY_VERIFY(stack.nav->presentedViewController());
            auto* navi = qobject_cast<NavigationController*>(stack.nav->presentedViewController());
            QVERIFY(navi && qobject_cast<PVNewLoginVC*>(navi->topViewController()));
        } else {
            QVERIFY(!stack.nav->presentedViewController());
        }
        QTRY_COMPARE(stack.nav->viewControllers().size(), back ? 1 : 2);
    }

    // The test page asks for a binding code for user "15", house "1", and logs the success.
    void testPageRequestsACode() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload(QStringLiteral("verify/code"), QVariantMap{{"session_id", "s-1"}});
        Stack stack;
        auto* page = qobject_cast<PVTestViewController*>(Storyboard::instantiate(
            QStringLiteral("MainStoryboard"), QStringLiteral("PVTestViewController")));
        QVERIFY(page);
        stack.push(page);
        QTest::ignoreMessage(QtInfoMsg, "验证码获取成功");
        tap(button(page->view(), QStringLiteral("searchBtn")));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const SimRequest sent = base->requestsTo(QStringLiteral("verify/code")).value(0);
        QCOMPARE(sent.method, QStringLiteral("GET"));
        QCOMPARE(sent.queryItems, (QVariantMap{{"userId", "15"}, {"houseId", "1"}}));
        // Its two other actions do nothing: no request, no page, no indicator.
        page->getPhoneAction(nullptr);
        page->bindingAction(nullptr);
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(stack.top(), page);
        QVERIFY(!page->presentedViewController());
        QCOMPARE(base->requests().size(), 1);
    }
};

NW_TEST(AgreementPagesTest)

#include "AgreementPagesTest.moc"
