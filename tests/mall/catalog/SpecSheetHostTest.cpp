#include "SpecSheetFixture.h"
#include "mall/catalog/product/DWTagList.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/TiltFade.h"
#include "platform/ui/controls/MenuView.h"
#include "platform/ui/views/Screen.h"
#include "support/TestSupport.h"
#include "ui/c_testRunTime.h"

#include <QLabel>

using namespace SpecSheet;

namespace {

// A bottom menu of a fixed height with one button.
class TestMenu final : public MenuView {
public:
    explicit TestMenu(int height)
        : m_height(height) {
        resize(Screen::width(), height);
        button = new QPushButton(QStringLiteral("ok"), this);
        button->setGeometry(10, 10, 80, 30);
    }
    void layoutSubviews() override { resize(Screen::width(), m_height); }
    void dissmissView() override { ++dismissed; }
    QPushButton* button;
    int dismissed = 0;

private:
    int m_height;
};

// The dim's opacity in percent.
int dim(const QWidget* host) {
    return qRound(Animation::currentBackgroundColor(host).alphaF() * 100);
}

constexpr int kDimmed = qRound(LSActionView::kDimAlpha * 100);

} // namespace

// The host of the bottom menus: dimming, menus over menus, taps inside and outside, the end of a
// dismissal; and the tag list no page shows.
class SpecSheetHostTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<Stack> m_stack;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_stack = std::make_unique<Stack>();
    }
    void cleanup() { m_stack.reset(); }

    void menuOverMenuAndBack() {
        LSActionView* host = LSActionView::sharedActionView();
        QPointer<TestMenu> first = new TestMenu(200);
        host->setMenu(first, true);
        QCOMPARE(host->parentWidget(), m_stack->window);
        QCOMPARE(host->geometry(), m_stack->window->rect());
        QCOMPARE(first->geometry(), QRect(0, host->height() - 200, Screen::width(), 200));
        QCOMPARE(first->style(), host->style());
        QTRY_COMPARE(dim(host), kDimmed);
        QTRY_COMPARE(TiltFade::state(first), TiltFade::kShown);

        QPointer<TestMenu> second = new TestMenu(300);
        host->setMenu(second, true);
        QVERIFY(!first->isVisible());
        QVERIFY(second->isVisible());
        QCOMPARE(second->y(), host->height() - 300);
        QCOMPARE(TiltFade::state(second), TiltFade::kShown); // no move over another menu
        QCOMPARE(dim(host), kDimmed);
        QCOMPARE(host->menus(), (QList<MenuView*>{first, second}));

        host->dismissMenu(second, true);
        QVERIFY(first->isVisible()); // back at once, without animation
        QCOMPARE(first->y(), host->height() - 200);
        QCOMPARE(host->menus(), QList<MenuView*>{first.data()});
        QTRY_VERIFY(!second);
        QCOMPARE(dim(host), kDimmed);

        host->dismissMenu(first, true);
        QVERIFY(first);
        QTRY_VERIFY(!host->parentWidget());
        QVERIFY(!first || !first->parentWidget());
        QCOMPARE(dim(host), 0);
        // A late dismissal finds nothing to do.
        host->dissmissSelectView();
        host->dismissMenu(first, true);
        QVERIFY(!host->parentWidget());
    }

    void tapsOnTheMenuAndOnTheDim() {
        LSActionView* host = LSActionView::sharedActionView();
        QPointer<TestMenu> menu = new TestMenu(200);
        host->setMenu(menu, true);
        QTRY_COMPARE(TiltFade::state(menu), TiltFade::kShown);
        QSignalSpy clicked(menu->button, &QPushButton::clicked);
        tap(menu->button);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(host->menus().size(), 1);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
        QCOMPARE(host->menus().size(), 1);

        QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
        QVERIFY(host->menus().isEmpty());
        QCOMPARE(menu->dismissed, 0); // not the host's dismissal delegate
        QTRY_VERIFY(!host->parentWidget());
    }

    void tapOnTheDimClosesTheSheet() {
        TestDetailPage* page = m_stack->push(new TestDetailPage);
        QPointer<LSSelectTypeView> sheet = open(sheetProduct(false), page, false);
        LSActionView* host = LSActionView::sharedActionView();
        QCOMPARE(host->dissmissDelegate(), sheet.data());
        choose(sheet, {{0, 0}});
        // Beside the picture, which stands above the sheet's panels, the dim takes the tap.
        QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, QPoint(300, sheet->y() + 5));
        QVERIFY(host->menus().isEmpty());
        // The detail sheet wrote its choice back on its way out.
        QCOMPARE(page->attribute().value("attributes").toList().size(), 1);
        QTRY_VERIFY(!host->parentWidget());
        QTRY_VERIFY(!sheet);
    }

    void tagListOnThreeLines() {
        DWTagList list;
        list.resize(200, 10);
        c_testRunTime::setTestRunTimeDic(&list, {{"name", "颜色"}});
        QVariantList items;
        for (int i = 0; i < 7; ++i)
            items << QVariantMap{{"valuename", QString::number(i)}};
        list.setTags(items); // buttons 50 wide: three fit a line of 200
        QCOMPARE(list.fittedSize(), QSize(200, 30 + 35 + 35 + 1));
        const QList<QPushButton*> buttons = list.groupButtons("颜色");
        QCOMPARE(buttons.size(), 7);
        QCOMPARE(buttons.at(3)->geometry(), QRect(0, 35, 50, 30));
        QCOMPARE(buttons.at(6)->geometry(), QRect(0, 70, 50, 30));
        QVariantMap reported;
        list.returnDic([&reported](const QVariantMap& choice) { reported = choice; });
        list.show();
        tap(buttons.at(4));
        QCOMPARE(reported, (QVariantMap{{"颜色", "4"}}));
        QVERIFY(buttons.at(4)->styleSheet().contains("O2O_chooseVC_xuanzhong"));
        QVERIFY(buttons.at(0)->styleSheet().contains("store_choose_2"));
        QCOMPARE(list.textArray(), items);
        QVERIFY(buttons.at(0)->styleSheet().contains("background: #ffffffff"));
        // Another background lays the list out again in it, the items and the size kept.
        list.setLabelBackgroundColor(QColor(255, 0, 0));
        const QList<QPushButton*> again = list.groupButtons("颜色");
        QCOMPARE(again.size(), 7);
        for (QPushButton* button : again)
            QVERIFY(button->styleSheet().contains("background: #ffff0000"));
        QCOMPARE(list.textArray(), items);
        QCOMPARE(list.fittedSize(), QSize(200, 30 + 35 + 35 + 1));
    }

    // The host's tap recogniser is its own; the snapshot routines put a black mask with the key
    // window's picture on the window, and scaleView changes nothing.
    void tapRecogniserAndSnapshot() {
        LSActionView* host = LSActionView::sharedActionView();
        QVERIFY(host->tapGesture());
        QCOMPARE(host->tapGesture()->view(), host);
        QVERIFY(!host->blackMask() && !host->screenShotView());
        m_stack->window->grab(); // laid out and painted once
        const QImage expected = host->capture();
        QCOMPARE(expected.size(), m_stack->window->size() * expected.devicePixelRatio());
        host->initBgAndShotView();
        QWidget* mask = host->blackMask();
        QVERIFY(mask);
        QCOMPARE(mask->parentWidget(), m_stack->window);
        QCOMPARE(mask->geometry(), m_stack->window->rect());
        QVERIFY(mask->isVisible());
        QCOMPARE(Animation::currentBackgroundColor(mask), QColor(Qt::black));
        QLabel* shot = host->screenShotView();
        QCOMPARE(shot->parentWidget(), mask);
        QCOMPARE(shot->geometry(), m_stack->window->rect());
        QCOMPARE(shot->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
        host->scaleView();
        QCOMPARE(host->blackMask(), mask);
        QCOMPARE(mask->geometry(), m_stack->window->rect());
        QCOMPARE(shot->geometry(), m_stack->window->rect());
        QVERIFY(!host->parentWidget());
        delete mask;
    }
};

NW_TEST(SpecSheetHostTest)
#include "SpecSheetHostTest.moc"
