#include "AccountFixture.h"
#include "account/PVBindingHouseVC.h"
#include "account/PVchangeResidentialViewController.h"
#include "mall/home/LSViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace AccountTest;

// The home tab asks for a village while none is selected, and after a registration sends the new
// resident on to bind a house.
class HomeVillageCheckTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void pickerAtEveryAppearanceWithoutAVillage() {
        Stack stack(new LSViewController);
        QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(stack.top()));
        auto* picker = qobject_cast<PVchangeResidentialViewController*>(stack.top());
        QCOMPARE(picker->toVc(), QStringLiteral("firstVC"));

        // Back without choosing: asked again.
        stack.nav->popViewControllerAnimated(false);
        QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(stack.top()));

        // With a village the home page stays.
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        stack.nav->popViewControllerAnimated(false);
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<LSViewController*>(stack.top()));
        QCOMPARE(stack.nav->viewControllers().size(), 1);
    }

    void registrationGoesOnToBinding_data() {
        QTest::addColumn<bool>("withVillage");
        QTest::newRow("village chosen: bind page") << true;
        QTest::newRow("no village: picker in binding mode") << false;
    }
    void registrationGoesOnToBinding() {
        QFETCH(bool, withVillage);
        if (withVillage) selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        auto* home = new LSViewController;
        Stack stack(home);
        if (!withVillage) { // the appearance's own picker first, then back to the home page
            QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(stack.top()));
            stack.nav->popToRootViewControllerAnimated(false);
            // The home page asks again as it comes back; the registration's answer comes after.
            QVERIFY(TestSupport::waitUntilStill(home->view()));
        }
        logInAs(QStringLiteral("7"));
        NotificationCenter::defaultCenter()->post(NotificationNames::RegistOK);
        if (withVillage) {
            QTRY_VERIFY(qobject_cast<PVBindingHouseVC*>(stack.top()));
        } else {
            QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(stack.top()));
            QCOMPARE(qobject_cast<PVchangeResidentialViewController*>(stack.top())->toVc(),
                     QStringLiteral("bindVC"));
        }
    }
};

NW_TEST(HomeVillageCheckTest)
#include "HomeVillageCheckTest.moc"
