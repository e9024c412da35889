/*
 * Checks that labels show text that looks like markup literally. Each data row of the first test
 * carries a function that puts the shared text on screen through a different control and returns
 * the label holding it; the test body builds a window with a navigation stack, runs that function
 * and examines the label. The second test makes bare labels on a page and follows their format
 * through sizing, showing and a later explicit choice.
 */
#include "RecordingPage.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>
#include <functional>

namespace {
// A server's message that happens to look like HTML.
const QString kText = QStringLiteral("<b>停水</b> &amp;");

using Show = std::function<QLabel*(Window& window, ViewController* page)>;
} // namespace

// The data table stores each function in a QVariant, so its type has to be known to the meta-type
// system. The macro specializes a Qt template, which is why it stands outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Show)

// Texts from a server or a push message are shown as they are in the shared places that show
// them: a label never takes one for HTML.
class ServerTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void shownAsPlainText_data() {
        QTest::addColumn<Show>("show");
        auto alertLabel = [](const char* name) {
            // The name is captured by value because this function runs only when the row is
            // tested, long after the helper has returned. The pointer stays good since the rows
            // pass string literals.
            return Show([name](Window&, ViewController* page) {
                auto* alert =
                    AlertController::alertControllerWithTitle(kText, kText, AlertController::Style::Alert);
                page->presentViewController(alert, false);
                return alert->view()->findChild<QLabel*>(QLatin1String(name));
            });
        };
        QTest::newRow("alert title") << alertLabel("AlertControllerTitle");
        QTest::newRow("alert message") << alertLabel("AlertControllerMessage");
        QTest::newRow("toast") << Show([](Window&, ViewController* page) {
            Toast::show(page->view(), kText, 5);
            return page->view()->findChild<QLabel*>(QStringLiteral("Toast"));
        });
        QTest::newRow("busy indicator status") << Show([](Window& window, ViewController*) {
            // Both arguments get the same text, so this row and the next differ only in the label
            // they look up.
            ProgressHUD::show(kText, kText);
            return window.findChild<QLabel*>(QStringLiteral("ProgressHUDStatus"));
        });
        QTest::newRow("busy indicator title") << Show([](Window& window, ViewController*) {
            ProgressHUD::show(kText, kText);
            return window.findChild<QLabel*>(QStringLiteral("ProgressHUDTitle"));
        });
        QTest::newRow("page title") << Show([](Window& window, ViewController* page) {
            page->setTitle(kText);
            return window.findChild<QLabel*>(QStringLiteral("NavigationBarTitle"));
        });
        QTest::newRow("table row") << Show([](Window&, ViewController* page) {
            auto* cell = new TableViewCell(TableViewCell::Style::Subtitle, QString(), page->view());
            cell->textLabel()->setText(kText);
            return cell->textLabel();
        });
    }
    void shownAsPlainText() {
        QFETCH(Show, show);
        QStringList journal;
        Window window;
        auto* page = new RecordingPage(QStringLiteral("P"), &journal);
        window.setRootViewController(new NavigationController(page));
        window.show();
        // The window has its root and is shown before this call, as most rows search the window or
        // the page for a label by its object name. Null means that no label of that name was
        // there.
        QLabel* label = show(window, page);
        QVERIFY(label);
        // text() returns the stored string whatever the format, so this proves only that nothing
        // was escaped or stripped; the format check after it covers how the text is drawn.
        QCOMPARE(label->text(), kText);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        ProgressHUD::dismiss();
    }

    // Any label of any page shows its text as it is from before it is first shown or sized, unless
    // it says it holds markup; one that says so later is markup from then on.
    void anyLabelShowsItsTextAsItIs() {
        QStringList journal;
        Window window;
        auto* page = new RecordingPage(QStringLiteral("P"), &journal);
        window.setRootViewController(new NavigationController(page));
        window.show();
        auto* shown = new QLabel(kText, page->view());
        auto* sized = new QLabel(kText, page->view());
        auto* markup = new QLabel(kText, page->view());
        markup->setTextFormat(Qt::RichText);
        auto* later = new QLabel(page->view());
        // A QLabel starts as Qt::AutoText, which would guess that kText is HTML. The size is asked
        // before the label was ever shown, so the format must be plain by then, or the size would
        // be measured for the wrong rendering.
        QVERIFY(sized->sizeHint().isValid());
        QCOMPARE(sized->textFormat(), Qt::PlainText);
        shown->show();
        markup->show();
        later->show();
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(markup->textFormat(), Qt::RichText);
        // This label was already shown, empty, so the plain default had its chance to apply. The
        // explicit choice comes afterwards and has to survive the new text.
        later->setTextFormat(Qt::RichText);
        later->setText(kText);
        QCOMPARE(later->textFormat(), Qt::RichText);
    }
};

NW_TEST(ServerTextTest)
#include "ServerTextTest.moc"
