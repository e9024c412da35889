#include "components/LSHandleWriteViewController.h"
#include "app/AppActivity.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {
// The page on a stack whose bar starts hidden, with a second field of its own beside its `tfxt`.
struct Page {
    Window window;
    LSHandleWriteViewController* page = new LSHandleWriteViewController;
    NavigationController* nav = new NavigationController(page);
    QLineEdit* other = nullptr;
    Page() {
        nav->setNavigationBarHidden(true);
        window.setRootViewController(nav);
        window.show();
        QApplication::setActiveWindow(&window);
        other = new QLineEdit(page->view());
        other->setGeometry(15, 100, 200, 40);
        other->show();
    }
};
} // namespace

// The page that keeps the keyboard: whichever field ends editing takes the keyboard back, while it
// is on screen to take it.
class LSHandleWriteViewControllerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void aFieldThatEndsEditingTakesTheKeyboardBack_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("its own tfxt") << "tfxt";
        QTest::newRow("a field given to it as tfxt") << "given";
        QTest::newRow("another field") << "other";
    }
    void aFieldThatEndsEditingTakesTheKeyboardBack() {
        QFETCH(QString, field);
        Page p;
        QVERIFY(!p.nav->isNavigationBarHidden()); // shown once the page loaded
        QCOMPARE(p.page->tfxt()->objectName(), QStringLiteral("tfxt"));
        QLineEdit* own = p.page->tfxt();
        if (field == "given") p.page->setTfxt(p.other);
        QLineEdit* editing = field == "other" ? p.other : p.page->tfxt();
        QLineEdit* next = editing == own ? p.other : own;
        editing->setFocus();
        QTRY_VERIFY(editing->hasFocus());
        next->setFocus();
        QTRY_VERIFY(editing->hasFocus());
        // A field beginning to edit changes nothing.
        next->setText(QStringLiteral("门牌号"));
        p.page->textFieldDidBeginEditing(next);
        QCOMPARE(next->text(), QStringLiteral("门牌号"));
        QVERIFY(editing->hasFocus());
    }

    // Covered by a page it opened, its field is off the screen: the covering page's fields take
    // the keyboard as they would anywhere.
    void aFieldOffTheScreenTakesNothing() {
        Page p;
        p.page->tfxt()->setFocus();
        QTRY_VERIFY(p.page->tfxt()->hasFocus());
        auto* cover = new ViewController;
        auto* coverField = new QLineEdit(cover->view());
        coverField->setGeometry(15, 20, 200, 40);
        p.nav->pushViewController(cover, false);
        QTRY_VERIFY(!p.page->tfxt()->isVisible());
        coverField->setFocus();
        AppActivity::runQueuedWork(); // the field's taking the keyboard back, had it asked
        QVERIFY(coverField->hasFocus());
        QCOMPARE(QApplication::focusWidget(), coverField);
    }
};

NW_TEST(LSHandleWriteViewControllerTest)
#include "LSHandleWriteViewControllerTest.moc"
