#include "components/LSHandleWriteViewController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The page that keeps the keyboard: whichever field ends editing takes the keyboard back.
class LSHandleWriteViewControllerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void aFieldThatEndsEditingTakesTheKeyboardBack() {
        Window window;
        auto* page = new LSHandleWriteViewController;
        auto* nav = new NavigationController(page);
        nav->setNavigationBarHidden(true);
        window.setRootViewController(nav);
        window.show();
        QApplication::setActiveWindow(&window);
        auto* field = new QLineEdit(page->view());
        auto* other = new QLineEdit(page->view());
        field->show();
        other->show();
        page->setTfxt(field);
        QTRY_VERIFY(!nav->isNavigationBarHidden()); // shown once the page loaded
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        other->setFocus();
        QTRY_VERIFY(field->hasFocus());
    }
};

NW_TEST(LSHandleWriteViewControllerTest)
#include "LSHandleWriteViewControllerTest.moc"
