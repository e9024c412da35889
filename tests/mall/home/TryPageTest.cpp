/*
 * Pushes the try-your-luck page onto a real navigation stack and checks what it shows and where
 * its two actions lead. The page tests build their own MallHome, open it and go through pushTry,
 * which sets the link and title before the push. The last test builds a list cell on its own and
 * needs no home.
 */
#include "MallHomeFixture.h"
#include "mall/home/LSAdViewController.h"
#include "mall/home/LSPVTryViewController.h"
#include "mall/home/PVMallTableViewCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// The try-your-luck page: its notice over the whole page, and its wheel action.
class TryPageTest final : public QObject {
    Q_OBJECT

    static LSPVTryViewController* pushTry(MallHome& home, const QString& url) {
        auto* page = new LSPVTryViewController;
        page->setStringUrl(url);
        // Not the page's own title: notice() expects 试试手气 there, while wheel() finds this one on
        // the web page.
        page->setStringTitleName(QStringLiteral("幸运大转盘"));
        home.nav()->pushViewController(page, false);
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // The notice covers the screen, without a button; a new screen size lays the same one view out
    // again.
    void notice() {
        MallHome home;
        home.open();
        LSPVTryViewController* page = pushTry(home, QString());
        QCOMPARE(page->title(), QStringLiteral("试试手气"));
        // findChildren searches the whole tree below the view, so a second notice at any depth
        // would break the count.
        const QList<LoadFailView*> notices = page->view()->findChildren<LoadFailView*>();
        QCOMPARE(notices.size(), 1);
        LoadFailView* notice = notices.first();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->geometry(), QRect(0, 0, Screen::width(), Screen::height()));
        QCOMPARE(notice->loadFailTipLabel()->text(), QStringLiteral("即将上线，敬请期待"));
        QVERIFY(notice->loadFailTipLabel()->alignment() & Qt::AlignHCenter);
        // QPixmap has no equality operator, so both sides are compared as images.
        QCOMPARE(notice->loadFailImageView()->pixmap().toImage(), Image::named("LoadFail_noData").toImage());
        // isHidden() looks at the button's own state; !isVisible() would also hold if merely a
        // parent were hidden.
        QVERIFY(notice->reloadBtn()->isHidden());

        Screen::setProfile(Screen::kProfile414x736);
        // The view gets 600 points of height but the profile has 736, so the notice must take its
        // size from the screen, not from its parent.
        page->view()->resize(414, 600);
        QCOMPARE(page->view()->findChildren<LoadFailView*>().size(), 1);
        QCOMPARE(notice->geometry(), QRect(0, 0, 414, 736));
    }

    // The wheel opens the link in the advert web page; without a link it does nothing; the shake
    // does nothing.
    void wheel_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("link") << "http://127.0.0.1:1/lucky.html";
        QTest::newRow("empty") << "";
        // A null string, unlike the empty one above; isEmpty() is true for both, so both expect no
        // web page.
        QTest::newRow("none") << QString();
    }
    void wheel() {
        QFETCH(QString, url);
        MallHome home;
        home.open();
        LSPVTryViewController* page = pushTry(home, url);
        // The shake comes first, while the page is still on top, so a push caused by it would
        // show.
        page->shakeAction();
        QCOMPARE(home.nav()->topViewController(), page);
        page->zhuanPanAction();
        auto* web = qobject_cast<LSAdViewController*>(home.nav()->topViewController());
        QCOMPARE(web != nullptr, !url.isEmpty());
        if (!web) return;
        QCOMPARE(web->advertiseUrl(), url);
        QCOMPARE(web->title(), QStringLiteral("幸运大转盘"));
        QVERIFY(web->hidesBottomBarWhenPushed());
    }

    // The mall list row's four outlets.
    void mallListRow() {
        PVMallTableViewCell cell;
        QCOMPARE(cell.findChild<QLabel*>(QStringLiteral("titleLable")), cell.titleLable());
        QCOMPARE(cell.findChild<QLabel*>(QStringLiteral("timeLable")), cell.timeLable());
        QCOMPARE(cell.findChild<QWidget*>(QStringLiteral("redView")), cell.redView());
        QCOMPARE(cell.findChild<QWidget*>(QStringLiteral("yellowView")), cell.yellowView());
        // Two nulls compare equal, so the views must also be shown to exist.
        QVERIFY(cell.redView() && cell.yellowView());
    }
};

NW_TEST(TryPageTest)
#include "TryPageTest.moc"
