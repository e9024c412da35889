#include "platform/ui/controls/ProgressHUD.h"
#include "platform/foundation/Cancellable.h"
#include "platform/foundation/ResidentCancel.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {
// The lines a word-wrapped label draws its text in, as it lays them out at its width.
QStringList drawnLines(const QLabel* label) {
    QTextLayout layout(label->text(), label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << label->text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

int characters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
// The server listening, answering GETs to `paths` with an empty object, each held until released.
bool holdingAnswersTo(SimHttpServer& server, std::initializer_list<const char*> paths) {
    if (!server.listen()) return false;
    server.setHoldingAnswers(true);
    for (const char* path : paths)
        server.script(QStringLiteral("GET"), QLatin1String(path), SimResponse::json(QJsonObject()));
    return true;
}
} // namespace

class ProgressHUDTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void busyWithCancelButton() {
        Window window;
        window.show();
        int cancelled = 0;
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."), [&] { ++cancelled; });
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        auto* status = window.findChild<QLabel*>(QStringLiteral("ProgressHUDStatus"));
        QVERIFY(status && status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("请稍后..."));
        auto* cancel = window.findChild<QPushButton*>(QStringLiteral("ProgressHUDCancel"));
        QVERIFY(cancel && cancel->isVisible());

        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(cancelled, 1);
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!window.findChild<QWidget*>(QStringLiteral("ProgressHUD"))->isVisible());
        QVERIFY(!ProgressHUD::pressCancel()); // nothing left to cancel
        QCOMPARE(cancelled, 1);
    }

    void busyWithoutCancelHasNoButton() {
        Window window;
        window.show();
        ProgressHUD::show(QStringLiteral("标题"), QStringLiteral("请稍后..."));
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("ProgressHUDCancel"))->isVisible());
        QVERIFY(!ProgressHUD::pressCancel());
        QCOMPARE(ProgressHUD::title(), QStringLiteral("标题"));
    }

    void messagesGoAfterTheirTime_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("success") << int(ProgressHUD::Kind::Success);
        QTest::newRow("error") << int(ProgressHUD::Kind::Error);
        QTest::newRow("info") << int(ProgressHUD::Kind::Info);
        QTest::newRow("image") << int(ProgressHUD::Kind::Image);
    }
    void messagesGoAfterTheirTime() {
        QFETCH(int, kind);
        Timer::setRate(50); // 1 s -> 20 ms
        switch (ProgressHUD::Kind(kind)) {
        case ProgressHUD::Kind::Success:
            ProgressHUD::showSuccess(QStringLiteral("注册成功！"));
            break;
        case ProgressHUD::Kind::Error:
            ProgressHUD::showError(QStringLiteral("网络不给力，请稍后再试!"));
            break;
        case ProgressHUD::Kind::Info:
            ProgressHUD::showInfo(QStringLiteral("提示"));
            break;
        default:
            ProgressHUD::showImage(QStringLiteral("public_showInfo"), QStringLiteral("请登录"));
            break;
        }
        QCOMPARE(int(ProgressHUD::kind()), kind);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), 2000);
    }

    void newerMessageKeepsItsOwnTime() {
        Timer::setRate(10); // 1 s -> 100 ms
        ProgressHUD::showError(QStringLiteral("first"));
        ProgressHUD::show(QString(), QStringLiteral("busy")); // busy stays until dismissed
        bool later = false;
        QObject context;
        Timer::after(2.0, &context, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("busy"));
        ProgressHUD::dismiss();
        QVERIFY(!ProgressHUD::isVisible());
    }

    void fadeStyleFadesTheBoxInAndOut() {
        Window window;
        window.show();
        ProgressHUD::setPresentationStyle(ProgressHUD::PresentationStyle::Fade);
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        auto* view = window.findChild<QWidget*>(QStringLiteral("ProgressHUD"));
        QVERIFY(view && view->isVisible());
        QVERIFY(Animation::currentAlpha(view) < 1); // comes in from transparent
        QTRY_COMPARE(Animation::currentAlpha(view), 1.0);

        ProgressHUD::dismiss();
        QVERIFY(!ProgressHUD::isVisible());                             // the state goes at once
        QVERIFY(view->isVisible()); // the box fades out
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(Animation::currentAlpha(view), 1.0);

        // Something shown while the box fades out keeps it.
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        QTRY_COMPARE(Animation::currentAlpha(view), 1.0);
        ProgressHUD::dismiss();
        ProgressHUD::showInfo(QStringLiteral("业务更新中"), 30);
        bool fadeOver = false;
        Timer::after(3 * ProgressHUD::FadeSeconds, this, [&] { fadeOver = true; });
        QTRY_VERIFY(fadeOver);
        QVERIFY(view->isVisible());
        QCOMPARE(Animation::currentAlpha(view), 1.0);

        ProgressHUD::setPresentationStyle(ProgressHUD::PresentationStyle::Plain);
        ProgressHUD::dismiss();
        QVERIFY(!view->isVisible());
    }

    // Fading out, the box lets the window's touches through to the page, except those on the box
    // itself: a tap meant for its 取消, as the wait ends under the finger, reaches nothing beneath
    // (nor the cancel of a wait that is over).
    void aFadingBoxTakesTheTapsOnItself() {
        Window window;
        auto* beneath = new QPushButton(&window);
        beneath->setGeometry(window.rect());
        int taps = 0;
        connect(beneath, &QPushButton::clicked, this, [&taps] { ++taps; });
        window.show();
        ProgressHUD::setPresentationStyle(ProgressHUD::PresentationStyle::Fade);
        const auto plain = qScopeGuard([] {
            ProgressHUD::setPresentationStyle(ProgressHUD::PresentationStyle::Plain);
            ProgressHUD::dismiss();
        });
        int cancels = 0;
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."), [&cancels] { ++cancels; });
        auto* view = window.findChild<QWidget*>(QStringLiteral("ProgressHUD"));
        QVERIFY(view);
        QTRY_COMPARE(Animation::currentAlpha(view), 1.0);
        auto* cancel = view->findChild<QPushButton*>(QStringLiteral("ProgressHUDCancel"));
        QVERIFY(cancel && cancel->isVisible());
        const QPoint onCancel = cancel->mapTo(&window, cancel->rect().center());

        for (int round = 0; round < 2; ++round) { // a tap, then a double tap
            ProgressHUD::dismiss();
            QVERIFY(view->isVisible()); // fading
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, onCancel);
            if (round == 1)
                QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, onCancel);
            QCOMPARE(taps, round); // nothing beneath the box
            QCOMPARE(cancels, 0);
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QCOMPARE(taps, round + 1); // beside the box, the page takes it
            QTRY_VERIFY(!view->isVisible());
            ProgressHUD::show(QString(), QStringLiteral("请稍后..."), [&cancels] { ++cancels; });
            QTRY_COMPARE(Animation::currentAlpha(view), 1.0);
        }
    }

    // A message that fits the box takes one line; a longer one wraps into even lines, never a lone
    // last character; every line is drawn whole inside the label.
    void messagesWrapEvenly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("new phone") << QStringLiteral("请输入正确的新手机号/码") << 1;
        QTest::newRow("phone") << QStringLiteral("请输入正确的手机号/码！") << 1;
        QTest::newRow("two lines") << QStringLiteral(
                                          "您的账号已在其他地方登录，如非本人操作，请尽快修改密码并重新登录")
                                   << 2;
        QTest::newRow("emoji and latin")
            << QStringLiteral("网关登录密码错误 👨‍👩‍👧 please try again later, thanks")
            << 2;
    }
    void messagesWrapEvenly() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        Window window;
        window.show();
        ProgressHUD::showImage(QStringLiteral("public_showInfo"), text);
        auto* status = window.findChild<QLabel*>(QStringLiteral("ProgressHUDStatus"));
        QVERIFY(status && status->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // as the next turn of the loop
        const QStringList drawn = drawnLines(status);
        QCOMPARE(drawn.size(), lines);
        QVERIFY2(characters(drawn.constLast().trimmed()) > 1, qPrintable(drawn.join(u'|')));
        QVERIFY(status->height() >= drawn.size() * QFontMetrics(status->font()).lineSpacing());
        QVERIFY(status->mapTo(&window, status->rect().bottomRight()).x() <= window.width());
    }

    void toastShowsAndGoes() {
        Timer::setRate(20);
        QWidget view;
        view.resize(375, 667);
        view.show();
        Toast::show(&view, QStringLiteral("请登录"), 0.75);
        QCOMPARE(Toast::visibleTexts(), QStringList{QStringLiteral("请登录")});
        auto* label = view.findChild<QLabel*>(QStringLiteral("Toast"));
        QVERIFY(label && label->isVisible());
        QVERIFY(label->geometry().bottom() < view.height() && label->y() > view.height() / 2);
        QTRY_VERIFY(Toast::visibleTexts().isEmpty());
    }

    // A showing is taken down only by what put it up: a busy indicator shown with an owner by that
    // owner (one shown without by any page); a message by nobody before its time, not even by a
    // page that goes.
    void takenDownByItsOwnerOnly() {
        Timer::setRate(20);
        Window window;
        auto* root = new ViewController;
        auto* inside = new ViewController;
        root->addChildViewController(inside);
        auto* nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.show();
        ViewController elsewhere;
        QObject request, otherRequest;

        ProgressHUD::show(QString(), QStringLiteral("请稍后..."), {}, &request);
        ProgressHUD::dismiss(&otherRequest);
        ProgressHUD::dismiss(root);
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        ProgressHUD::dismiss(&request);
        QVERIFY(!ProgressHUD::isVisible());

        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        QCOMPARE(ProgressHUD::shownOver(), root);
        ProgressHUD::dismiss(&elsewhere);
        QVERIFY(!ProgressHUD::isVisible());

        for (auto show : {+[] { ProgressHUD::showSuccess(QStringLiteral("解绑成功！")); },
                          +[] { ProgressHUD::showError(QStringLiteral("网络异常，请稍后再试")); },
                          +[] {
                              ProgressHUD::showImage(QStringLiteral("public_showInfo"),
                                                     QStringLiteral("请输入验证码"));
                          }}) {
            show();
            const ProgressHUD::Kind kind = ProgressHUD::kind();
            ProgressHUD::dismiss(root);
            ProgressHUD::dismiss(&request);
            ProgressHUD::dismissShownOver(root);
            QCOMPARE(ProgressHUD::kind(), kind);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }

        // An owner that has gone leaves its wait to anyone.
        auto* gone = new QObject;
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."), {}, gone);
        delete gone;
        ProgressHUD::dismiss(root);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // A busy indicator asked for while a message is in its time shows once that time is over: the
    // message keeps its time. Held, the wait is still its owner's to take down (by owner, by its
    // showing, by the page it was asked over going), and then never shows.
    void aWaitComesAfterAMessage() {
        Timer::setRate(20);
        Window window;
        auto* root = new ViewController;
        auto* nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.show();
        QObject request;
        QList<ProgressHUD::Kind> shown;
        connect(ProgressHUD::shared(), &ProgressHUD::changed, this,
                [&shown] { shown << ProgressHUD::kind(); });
        quint64 shownWait = 0;
        const auto afterAMessage = [this, &shownWait](auto take) {
            bool over = false;
            QObject clock;
            ProgressHUD::showSuccess(QStringLiteral("解绑成功！"));
            Timer::after(0.95, &clock, [&over] { over = true; });
            ProgressHUD::show(
                QString(), QStringLiteral("请稍后..."), [] {}, nullptr);
            const quint64 wait = ProgressHUD::showing();
            QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Success);
            QVERIFY(ProgressHUD::waiting());
            take(wait);
            QTRY_VERIFY(ProgressHUD::kind() != ProgressHUD::Kind::Success);
            QVERIFY2(over, "the message went before its time");
            shownWait = wait;
        };

        // Nothing takes it down: the wait shows, with its 取消, and its showing takes it down.
        afterAMessage([](quint64) {});
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QVERIFY(ProgressHUD::hasCancel());
        QCOMPARE(ProgressHUD::shownOver(), root);
        ProgressHUD::dismissShowing(ProgressHUD::showing() - 1); // an older showing: nothing
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(shown, (QList<ProgressHUD::Kind>{ProgressHUD::Kind::Success, ProgressHUD::Kind::Hidden,
                                                  ProgressHUD::Kind::Busy}));
        QCOMPARE(ProgressHUD::showing(), shownWait); // the showing it was given when asked for
        ProgressHUD::dismissShowing(shownWait);
        QVERIFY(!ProgressHUD::isVisible());

        // Taken down while held: it never shows, the message keeps its time.
        const QList<std::function<void(quint64)>> takes{
            [](quint64 wait) { ProgressHUD::dismissShowing(wait); },
            [root](quint64) { ProgressHUD::dismiss(root); },
            [root](quint64) { ProgressHUD::dismissShownOver(root); },
        };
        for (const auto& take : takes) {
            shown.clear();
            afterAMessage(take);
            QVERIFY(!ProgressHUD::waiting());
            QCOMPARE(shown,
                     (QList<ProgressHUD::Kind>{ProgressHUD::Kind::Success, ProgressHUD::Kind::Hidden}));
        }

        // One with an owner goes by that owner only.
        ProgressHUD::showError(QStringLiteral("网络异常，请稍后再试"));
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."), {}, &request);
        ProgressHUD::dismiss(root);
        QVERIFY(ProgressHUD::waiting());
        ProgressHUD::dismiss(&request);
        QVERIFY(!ProgressHUD::waiting());
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        ProgressHUD::dismiss();

        // A newer message takes the held wait's place, as it would of a wait that shows: a request
        // that ends in its failure text in place of its wait leaves no wait to come after it.
        ProgressHUD::showSuccess(QStringLiteral("解绑成功！"));
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        ProgressHUD::showError(QStringLiteral("网络异常，请稍后再试"));
        QVERIFY(!ProgressHUD::waiting());
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // A wait for requests: its "取消" cancels those it waits for, each completing as cancelled,
    // and no other request of the same client, which is answered as ever. A wait for none only
    // closes.
    void aWaitsCancelEndsOnlyItsRequests_data() {
        QTest::addColumn<QList<int>>("waited"); // of the client's three requests
        QTest::newRow("one of three") << QList<int>{1};
        QTest::newRow("two of three") << QList<int>{0, 2};
        QTest::newRow("none of three") << QList<int>{};
    }
    void aWaitsCancelEndsOnlyItsRequests() {
        QFETCH(QList<int>, waited);
        SimHttpServer server;
        QVERIFY(holdingAnswersTo(server, {"/a", "/b", "/c"}));
        Window window;
        window.show();
        HttpClient client(server.origin());
        QList<int> calls(3, 0);
        QList<HttpError> errors(3);
        QList<QPointer<HttpTask>> requests;
        for (int i = 0; i < 3; ++i)
            requests << client.GET(QString(QChar(u'a' + i)), QVariant(),
                                   [&calls, &errors, i](const QVariant&, const HttpError& error) {
                                       ++calls[i];
                                       errors[i] = error;
                                   });
        QList<Cancellable*> forTheWait;
        for (int i : waited)
            forTheWait << requests.at(i).data();
        ProgressHUD::showWaitFor(forTheWait, QStringLiteral("请稍后..."));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QVERIFY(ProgressHUD::hasCancel());
        QVERIFY(server.waitForRequests(3));

        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(!ProgressHUD::isVisible());
        for (int i : waited) {
            QTRY_COMPARE(calls.at(i), 1);
            QVERIFY(errors.at(i).isCancelled());
        }
        server.releaseHeld();
        for (int i = 0; i < 3; ++i) {
            if (waited.contains(i)) continue;
            QTRY_COMPARE(calls.at(i), 1);
            QVERIFY2(!errors.at(i), qPrintable(errors.at(i).description()));
        }
        QTRY_VERIFY(client.isSettled());
        QCOMPARE(calls, QList<int>(3, 1));
    }

    // A reply to a request sent while no page showed (as the app starts) takes down only a wait
    // shown over no page: not the wait of a page that came meanwhile, shown without an owner.
    void aReplyAskedFromNoPageLeavesAPagesWait() {
        Timer::setRate(50);
        SimHttpServer server;
        QVERIFY(holdingAnswersTo(server, {"/doors"}));
        Window window;
        window.show();
        HttpClient client(server.origin());
        QObject quiet; // the sender of the request, which ends "its" wait as its reply comes
        int answered = 0;
        const auto askAndAnswer = [&](const std::function<void()>& meanwhile) {
            answered = 0;
            server.clearRequests();
            client.GET(QStringLiteral("doors"), QVariant(), [&](const QVariant&, const HttpError&) {
                ++answered;
                ProgressHUD::dismiss(&quiet);
            });
            QTRY_COMPARE(server.requests().size(), 1);
            meanwhile();
            server.releaseHeld();
            QTRY_COMPARE(answered, 1);
        };

        askAndAnswer([] { ProgressHUD::show(QString(), QStringLiteral("加载中")); });
        QVERIFY(!ProgressHUD::isVisible());

        auto* page = new ViewController;
        askAndAnswer([&] {
            window.setRootViewController(new NavigationController(page));
            ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        });
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        ProgressHUD::dismiss(page);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // A reply that comes while the page that asked is covered shows nothing over the page in front
    // (no wait of a further load it sets off, no failure text) and takes down nothing of its: not
    // even a wait shown without an owner. Its failure text shows once the page is in front again.
    // The same replies with their page in front show as ever.
    void aCoveredPagesReplyLeavesTheFrontAlone() {
        Timer::setRate(50);
        SimHttpServer server;
        QVERIFY(holdingAnswersTo(server, {"/list", "/more"}));
        Window window;
        auto* asking = new ViewController;
        auto* nav = new NavigationController(asking);
        window.setRootViewController(nav);
        window.show();
        HttpClient client(server.origin());
        int answered = 0;
        quint64 furtherWait = 0;
        // What shows right after each reply was handled (a failure text fades on the test's fast
        // timers before a check polling for the reply would see it).
        ProgressHUD::Kind shownKind = ProgressHUD::Kind::Hidden;
        QString shownStatus;
        // The page's load: its reply shows the wait of a further load, whose reply takes the
        // page's wait down (by the page and by the showing it was given) and tells a failure.
        const auto load = [&] {
            client.GET(QStringLiteral("list"), QVariant(), [&](const QVariant&, const HttpError&) {
                ++answered;
                ProgressHUD::show(QString(), QStringLiteral("加载中"));
                furtherWait = ProgressHUD::showing();
                shownKind = ProgressHUD::kind();
                shownStatus = ProgressHUD::status();
                client.GET(QStringLiteral("more"), QVariant(),
                           [&, asking](const QVariant&, const HttpError&) {
                               ++answered;
                               ProgressHUD::dismissShowing(furtherWait);
                               ProgressHUD::dismiss(asking);
                               ProgressHUD::showError(QStringLiteral("加载失败"));
                               shownKind = ProgressHUD::kind();
                               shownStatus = ProgressHUD::status();
                           });
            });
        };
        const auto answer = [&](int replies) {
            QTRY_COMPARE(server.requests().size(), replies);
            server.releaseHeld();
            QTRY_COMPARE(answered, replies);
        };

        load();
        QTRY_COMPARE(server.requests().size(), 1);
        auto* cover = new ViewController;
        nav->pushViewController(cover, false);
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        const quint64 wait = ProgressHUD::showing();
        answer(1);
        answer(2);
        QCOMPARE(ProgressHUD::showing(), wait);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));

        // Back in front, the page tells the failure it was told while covered (its wait has gone).
        ProgressHUD::dismiss(cover);
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("加载失败"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        nav->pushViewController(new ViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(!ProgressHUD::isVisible()); // told once

        answered = 0;
        server.clearRequests();
        load();
        answer(1);
        QCOMPARE(shownKind, ProgressHUD::Kind::Busy);
        QCOMPARE(shownStatus, QStringLiteral("加载中"));
        answer(2);
        QCOMPARE(shownKind, ProgressHUD::Kind::Error);
        QCOMPARE(shownStatus, QStringLiteral("加载失败"));
    }

    // A reply handled with its page in front that pushes a page: the page pushed asks for itself.
    // Its load's wait is its own, and its reply takes it down (the page that pushed it is covered
    // by then, yet asked for nothing of it).
    void aPagePushedByAReplyWaitsForItself() {
        Timer::setRate(50);
        SimHttpServer server;
        QVERIFY(holdingAnswersTo(server, {"/choice", "/list"}));
        Window window;
        auto* nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        HttpClient client(server.origin());
        QPointer<ViewController> list;
        bool listed = false;
        client.GET(QStringLiteral("choice"), QVariant(), [&](const QVariant&, const HttpError&) {
            // The choice opens its list, which loads as it comes in.
            list = new ViewController;
            nav->pushViewController(list, false);
            ProgressHUD::show(QString(), QStringLiteral("加载中"));
            client.GET(QStringLiteral("list"), QVariant(), [&](const QVariant&, const HttpError&) {
                listed = true;
                ProgressHUD::dismiss(list.data());
            });
        });
        QTRY_COMPARE(server.requests().size(), 1);
        server.releaseHeld();
        QTRY_COMPARE(server.requests().size(), 2);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("加载中"));
        QCOMPARE(ProgressHUD::shownOver(), list.data());
        server.releaseHeld();
        QTRY_VERIFY(listed);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // While a cancelled wait's completion runs, no message shows (a busy indicator may).
    void noMessageForACancel() {
        QWidget view;
        {
            const ResidentCancel::Delivery cancelled;
            ProgressHUD::showError(QStringLiteral("网络异常，请稍后再试"));
            ProgressHUD::showSuccess(QStringLiteral("成功"));
            ProgressHUD::showInfo(QStringLiteral("提示"));
            ProgressHUD::showImage(QStringLiteral("public_showInfo"), QStringLiteral("业务更新中"));
            Toast::show(&view, QStringLiteral("加入购物车失败"), 1.0);
            QVERIFY(!ProgressHUD::isVisible());
            QVERIFY(Toast::visibleTexts().isEmpty());
            ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
            QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        }
        ProgressHUD::showError(QStringLiteral("网络异常，请稍后再试"));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
    }
};

NW_TEST(ProgressHUDTest)
#include "ProgressHUDTest.moc"
