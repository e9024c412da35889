#include "smarthome/pages/FormSlidePanel.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// An editor form's sliding panel on its own: below the page until it slides up, its content
// above its 取消, both across the page at every size; its 取消 tells the page, once a tap.
class FormSlidePanelTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void slidesAndLaysOut() {
        QWidget page;
        page.resize(375, 603);
        FormSlidePanel panel(&page, "panel", "panelCancel", 180, 41);
        QWidget content(panel.view());
        panel.layout(&content);
        QCOMPARE(panel.location(), FormSlidePanel::kHidden);
        QVERIFY(panel.view()->y() >= page.height());
        QCOMPARE(content.geometry(), QRect(0, 0, 375, 180));
        QCOMPARE(panel.cancelButton()->geometry(), QRect(0, 180, 375, 41));

        panel.slide(FormSlidePanel::kShown);
        QCOMPARE(panel.location(), FormSlidePanel::kShown);
        QTRY_COMPARE(panel.view()->geometry(), QRect(0, 603 - 221, 375, 221));

        // A page of another size: the panel stays at its place there.
        page.resize(414, 700);
        panel.layout(&content);
        QCOMPARE(panel.view()->geometry(), QRect(0, 700 - 221, 414, 221));
        QCOMPARE(content.width(), 414);

        panel.slide(FormSlidePanel::kHidden, false);
        QCOMPARE(panel.view()->geometry(), panel.frameAt(FormSlidePanel::kHidden));
        QVERIFY(panel.view()->y() >= page.height());
    }

    // A panel on its way down takes no taps: the second tap of a double tap on its 取消 does not
    // land on what it offers as that moves down under the finger.
    void goingAwayTakesNoTaps() {
        QWidget page;
        page.resize(375, 603);
        FormSlidePanel panel(&page, "panel", "panelCancel", 164, 41);
        QPushButton choice(panel.view());
        panel.layout(&choice);
        QSignalSpy chosen(&choice, &QPushButton::clicked);
        panel.slide(FormSlidePanel::kShown, false);
        QTest::mouseClick(&choice, Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        panel.slide(FormSlidePanel::kHidden);
        QTest::mouseClick(&choice, Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QSignalSpy cancelled(&panel, &FormSlidePanel::cancelTapped);
        QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled.size(), 0);
        // Up again, it takes them.
        panel.slide(FormSlidePanel::kShown);
        QTest::mouseClick(&choice, Qt::LeftButton);
        QCOMPARE(chosen.size(), 2);
    }

    void cancelTellsOncePerTap() {
        QWidget page;
        page.resize(375, 603);
        FormSlidePanel panel(&page, "panel", "panelCancel", 164, 41);
        QCOMPARE(panel.cancelButton()->objectName(), QString("panelCancel"));
        QCOMPARE(panel.cancelButton()->text(), QString("取消"));
        QSignalSpy cancelled(&panel, &FormSlidePanel::cancelTapped);
        QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled.size(), 1);
    }
};

NW_TEST(FormSlidePanelTest)
#include "FormSlidePanelTest.moc"
