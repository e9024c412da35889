#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// A page that notes the motions it gets, "<name>.began" and "<name>.ended"; one that does not
// handle them passes them on.
class MotionPage final : public ViewController {
public:
    MotionPage(const QString& name, QStringList* journal, bool handles)
        : m_name(name)
        , m_journal(journal)
        , m_handles(handles) {}

protected:
    void motionBegan(EventSubtype motion) override { note("began", motion); }
    void motionEnded(EventSubtype motion) override { note("ended", motion); }

private:
    void note(const char* what, EventSubtype motion) {
        if (motion == EventSubtype::MotionShake) m_journal->append(m_name + u'.' + QLatin1String(what));
        if (!m_handles) {
            if (QLatin1String(what) == QLatin1String("began"))
                ViewController::motionBegan(motion);
            else
                ViewController::motionEnded(motion);
        }
    }
    QString m_name;
    QStringList* m_journal;
    bool m_handles;
};
} // namespace

// A shake goes to the page a person sees: the selected tab's top page, or a page presented over
// everything; a page that does not handle it passes it to its parent. The window's shake key
// plays it.
class ShakeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void shakeReachesTheVisiblePage() {
        QStringList journal;
        Window window;
        auto* tabs = new TabBarController;
        auto* other = new NavigationController(new MotionPage("other", &journal, true));
        auto* bottom = new MotionPage("bottom", &journal, true);
        auto* top = new MotionPage("top", &journal, false);
        auto* stack = new NavigationController(bottom);
        stack->pushViewController(top, false);
        tabs->setViewControllers({other, stack});
        tabs->setSelectedIndex(1);
        window.setRootViewController(tabs);
        window.show();

        // The top page passes it on: up to the stack and the tab bar, which handle nothing.
        window.shake();
        QCOMPARE(journal, (QStringList{"top.began", "top.ended"}));

        journal.clear();
        auto* presented = new MotionPage("presented", &journal, true);
        tabs->presentViewController(presented, false);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(journal, (QStringList{"presented.began", "presented.ended"}));

        // A presented page that does not handle it passes it to the page that presented it.
        journal.clear();
        Window second;
        auto* root = new MotionPage("root", &journal, true);
        second.setRootViewController(root);
        second.show();
        root->presentViewController(new MotionPage("sheet", &journal, false), false);
        second.shake();
        QCOMPARE(journal, (QStringList{"sheet.began", "root.began", "sheet.ended", "root.ended"}));
    }
};

NW_TEST(ShakeTest)
#include "ShakeTest.moc"
