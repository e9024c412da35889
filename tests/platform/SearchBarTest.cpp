/*
 * Drives a search bar with simulated clicks and keys inside a small active window and checks which
 * delegate calls come back, and in what order. Each test builds its own page, waits until the
 * window is active, acts on the bar's text field or buttons, then compares the recorded list of
 * calls with the expected one. The wait has to come first, because the focus checks depend on an
 * active window.
 */
#include "platform/ui/controls/SearchBar.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// A page that writes what its search bar told it: "begin", "end", "change <text>", "search <text>",
// "cancel".
class SearchRecorder : public QObject, public SearchBarDelegate {
public:
    QStringList calls;
    void searchBarTextDidBeginEditing(SearchBar*) override { calls.append(QStringLiteral("begin")); }
    void searchBarTextDidEndEditing(SearchBar*) override { calls.append(QStringLiteral("end")); }
    void searchBarTextDidChange(SearchBar*, const QString& text) override {
        calls.append(QStringLiteral("change ") + text);
    }
    // The delegate is given no text for a search, so the recorder reads it from the bar at the
    // moment of the call.
    void searchBarSearchButtonClicked(SearchBar* bar) override {
        calls.append(QStringLiteral("search ") + bar->text());
    }
    void searchBarCancelButtonClicked(SearchBar*) override { calls.append(QStringLiteral("cancel")); }
};

// A page with the search bar at the top and another field below it.
struct SearchPage {
    // Declared first because the initializers of the two fields below use it as parent, and it
    // deletes them as its children. The recorder, declared last, is destroyed before the window,
    // so the bar briefly outlives its delegate whenever a page goes away.
    QWidget window;
    SearchBar* bar = new SearchBar(&window);
    QLineEdit* other = new QLineEdit(&window);
    SearchRecorder delegate;

    SearchPage() {
        window.resize(375, 200);
        bar->setGeometry(0, 0, 375, SearchBar::kHeight);
        other->setGeometry(10, 100, 200, 30);
        bar->setDelegate(&delegate);
        window.show();
        window.activateWindow();
    }
};
} // namespace

class SearchBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void typingAndTheSearchKeyReachTheDelegate() {
        SearchPage page;
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        page.bar->setPlaceholder(QStringLiteral("请输入小区名称"));
        QCOMPARE(page.bar->textField()->placeholderText(), QStringLiteral("请输入小区名称"));

        QTest::mouseClick(page.bar->textField(), Qt::LeftButton);
        QVERIFY(page.bar->isFirstResponder());
        QTest::keyClicks(page.bar->textField(), QStringLiteral("qm"));
        QTest::keyClick(page.bar->textField(), Qt::Key_Backspace);
        QTest::keyClick(page.bar->textField(), Qt::Key_Return);
        // Typing "qm" reports "q" and then "qm", the backspace reports "q" again, and Return
        // searches for what is left. No "end" follows, so the search key leaves editing active.
        QCOMPARE(page.delegate.calls,
                 (QStringList{"begin", "change q", "change qm", "change q", "search q"}));

        // Text set by the page is no change the person made.
        page.bar->setText(QStringLiteral("竹溪苑"));
        QCOMPARE(page.bar->text(), QStringLiteral("竹溪苑"));
        QCOMPARE(page.delegate.calls.size(), 5);
    }

    void editingEndsWhenTheKeyboardIsGivenUp_data() {
        QTest::addColumn<bool>("byResign");
        QTest::newRow("resignFirstResponder") << true;
        QTest::newRow("a click on another field") << false;
    }
    void editingEndsWhenTheKeyboardIsGivenUp() {
        QFETCH(bool, byResign);
        SearchPage page;
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        QVERIFY(!page.bar->isFirstResponder());
        QTest::mouseClick(page.bar->textField(), Qt::LeftButton);
        QVERIFY(page.bar->textField()->hasFocus());
        if (byResign)
            QVERIFY(page.bar->resignFirstResponder());
        else
            QTest::mouseClick(page.other, Qt::LeftButton);
        QVERIFY(!page.bar->isFirstResponder());
        QVERIFY(!page.bar->textField()->hasFocus());
        // Both ways of losing focus must give the same record, with a single "end".
        QCOMPARE(page.delegate.calls, (QStringList{"begin", "end"}));
        page.bar->resignFirstResponder(); // nothing more to end
        QVERIFY(page.bar->becomeFirstResponder());
        QVERIFY(page.bar->textField()->hasFocus());
        // The one added entry is the new "begin": the second resign, made without focus, recorded
        // nothing.
        QCOMPARE(page.delegate.calls, (QStringList{"begin", "end", "begin"}));
    }

    void theCancelButtonShowsOnDemand_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("at once") << false;
        QTest::newRow("animated") << true;
    }
    void theCancelButtonShowsOnDemand() {
        QFETCH(bool, animated);
        SearchPage page;
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        QPushButton* cancel = page.bar->cancelButton();
        // Measured while the button is hidden, to prove at the end that the field gets its whole
        // width back.
        const int fullWidth = page.bar->textField()->width();
        QVERIFY(!cancel->isVisible());

        page.bar->setShowsCancelButton(true, animated);
        QVERIFY(cancel->isVisible());
        // Polled because an animated change may need time before the field's right edge clears the
        // button; the unanimated row can pass at the first check.
        QTRY_COMPARE(page.bar->textField()->geometry().right() < cancel->geometry().left(), true);
        QCOMPARE(cancel->text(), QStringLiteral("取消"));

        QTest::mouseClick(page.bar->textField(), Qt::LeftButton);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // An "end" between the two entries would mean that clicking the button had taken focus
        // from the field.
        QCOMPARE(page.delegate.calls, (QStringList{"begin", "cancel"})); // the keyboard stays

        page.bar->setShowsCancelButton(false, animated);
        QTRY_VERIFY(!cancel->isVisible());
        QCOMPARE(page.bar->textField()->width(), fullWidth);
    }

    void aDelegateGoneFirstIsNotCalled() {
        SearchPage page;
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        auto* gone = new SearchRecorder;
        page.bar->setDelegate(gone);
        // Deleted while still set on the bar, so the click, the typed letter and Return below each
        // reach a point where a delegate would be told.
        delete gone;
        QTest::mouseClick(page.bar->textField(), Qt::LeftButton);
        QTest::keyClicks(page.bar->textField(), QStringLiteral("a"));
        QTest::keyClick(page.bar->textField(), Qt::Key_Return);
        // The bar reports null rather than the old address, and the field goes on accepting text
        // without a delegate.
        QVERIFY(page.bar->delegate() == nullptr);
        QCOMPARE(page.bar->text(), QStringLiteral("a"));
    }
};

NW_TEST(SearchBarTest)

#include "SearchBarTest.moc"
