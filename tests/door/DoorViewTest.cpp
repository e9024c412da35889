/*
 * Fills a door key grid with made-up doors and checks what the user would see and what a tap
 * reports. Each test first stores the state the grid depends on (screen profile, met door, user
 * and village), then builds the grid with makeGrid() and hands it rows through setDataWith.
 * Widgets are looked up by object name, and taps come back through the delegate callback into a
 * list shared by the tests. An empty row list switches the grid from keys to a label and one
 * button.
 */
#include "door/DoorView.h"
#include "door/DoorScenes.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/PVAppDelegate.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"
#include "ui/Rbtn.h"
#include "ui/c_testRunTime.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// Doors 1..count of village 12, species 0 except the one at `wifiOnlyAt` (species 1).
QList<QVariantMap> doors(int count, int wifiOnlyAt = -1) {
    // `wifiOnlyAt` is an index from 0, while devId and the key tags count from 1: doors(3, 1)
    // gives species 1 to door 2, the key with tag 2. The default -1 matches no index.
    QList<QVariantMap> rows;
    for (int i = 0; i < count; ++i)
        rows.append({{"commId", "12"},
                     {"devId", QString::number(i + 1)},
                     {"devDes", QStringLiteral("门%1").arg(i + 1)},
                     {"species", i == wifiOnlyAt ? "1" : "0"}});
    return rows;
}

// Searches the keys of every page and returns null when none has the tag.
Rbtn* keyTagged(DoorView* grid, int tag) {
    for (Rbtn* key : grid->findChildren<Rbtn*>(QStringLiteral("doorKey")))
        if (Tag::of(key) == tag) return key;
    return nullptr;
}
} // namespace

// The door key grid: where each key sits and which picture it wears, the species-1 keys, and the
// empty state's offer.
class DoorViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DoorView> m_grid;
    // The controls reported by the delegate, in tap order. They belong to the grid and die with
    // it, so init() empties the list before the next row.
    QList<QWidget*> m_tapped;

    DoorView* makeGrid() {
        // m_grid owns the new view; a test gets only a plain pointer, valid until cleanup() or
        // another makeGrid().
        m_grid.reset(DoorView::initWithFrame());
        m_grid->touchDoorDelegate(this, [this](QWidget* control) { m_tapped.append(control); });
        m_grid->show();
        return m_grid.get();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        registerDoorScenes();
        m_tapped.clear();
    }
    // Runs after each data row, also when a failed check has left the test early, so no grid lives
    // on into the next freshState().
    void cleanup() { m_grid.reset(); }

    // The key with `tag` among `count` doors: its column (whole screen widths count 3 columns)
    // and row in key sizes, or the one-door place; its picture; the pages.
    void keys_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("column"); // -1: the one-door place
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("pages");
        const QSize phone = Screen::kProfile375x667;
        QTest::newRow("one door") << phone << 1 << 1 << -1 << 0 << "DoorList_key_OpenDuLi" << 1;
        QTest::newRow("three doors, third") << phone << 3 << 3 << 2 << 1 << "DoorList_key_3" << 1;
        // Rows fill from the bottom up: of four doors, 1 to 3 sit in row 2 and the fourth starts
        // row 1 above them.
        QTest::newRow("four doors, first") << phone << 4 << 1 << 0 << 2 << "DoorList_key_1" << 1;
        QTest::newRow("four doors, fourth") << phone << 4 << 4 << 0 << 1 << "DoorList_key_4" << 1;
        // Nine keys fill a page and the picture number starts over with them: the ninth wears 0,
        // the tenth 1. The tenth also opens the second page, at column 3 in the bottom row.
        QTest::newRow("ten doors, ninth") << phone << 10 << 9 << 2 << 0 << "DoorList_key_0" << 2;
        QTest::newRow("ten doors, tenth") << phone << 10 << 10 << 3 << 2 << "DoorList_key_1" << 2;
        QTest::newRow("568-pt screen, fourth of four")
            << Screen::kProfile320x568 << 4 << 4 << 0 << 1 << "DoorList_key_4" << 1;
    }
    void keys() {
        QFETCH(QSize, screen);
        QFETCH(int, count);
        QFETCH(int, tag);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, picture);
        QFETCH(int, pages);
        Screen::setProfile(screen);
        DoorView* grid = makeGrid();
        grid->setDataWith(doors(count));
        QCOMPARE(grid->doorMuList(), doors(count)); // the rows it shows
        // The keys of all pages exist at once, whichever page is in view.
        QCOMPARE(grid->findChildren<Rbtn*>(QStringLiteral("doorKey")).size(), count);
        Rbtn* key = keyTagged(grid, tag);
        QVERIFY(key);
        const qreal t = screen.width() / 3.0;
        // Low screens get flatter keys: 568 * 0.338 = 191.98 is just under 192, so the height is
        // 320 / 3 - 15, about 91.7. At 667 the product is about 225 and the keys stay square, 125
        // by 125.
        const qreal v = screen.height() * 0.338 < 192 ? t - 15 : t;
        const QRectF expected =
            column < 0 ? QRectF(t, grid->height() / 3.0 - 15, t, v) : QRectF(column * t, row * v, t, v);
        QCOMPARE(key->geometry(), expected.toRect());
        QCOMPARE(key->property(DoorView::kImageNameProperty).toString(), picture);
        QCOMPARE(key->findChild<QLabel*>(QStringLiteral("titleLable"))->text(),
                 QStringLiteral("门%1").arg(tag));
        QCOMPARE(grid->doorScroView()->contentSize(), QSizeF(pages * screen.width(), grid->height() - 40));
        QCOMPARE(grid->mPageControl()->numberOfPages(), pages);
        QCOMPARE(grid->mPageControl()->isVisibleTo(grid), pages > 1);
        QVERIFY(grid->doorScroView()->isPagingEnabled());
        // The click is sent to the key widget itself, so the tenth key, at x = 375 on the second
        // page, needs no scrolling first.
        QTest::mouseClick(key, Qt::LeftButton);
        QCOMPARE(m_tapped, QList<QWidget*>{key});
    }

    // A species-1 door opens only over its module's Wi-Fi: without a door met there its key wears
    // "DoorList_key_duLi" and ignores taps.
    void wifiOnlyKey_data() {
        QTest::addColumn<bool>("onDoorWiFi");
        QTest::newRow("no door module") << false;
        QTest::newRow("on a door module's Wi-Fi") << true;
    }
    void wifiOnlyKey() {
        QFETCH(bool, onDoorWiFi);
        // Set before the grid is filled, since nothing refills it afterwards. The met door is door
        // 1, not the species-1 door 2: having met some door is enough to enable the key.
        if (onDoorWiFi) PVAppDelegate::shared()->setDoorData(doors(2).first());
        DoorView* grid = makeGrid();
        grid->setDataWith(doors(3, 1));
        Rbtn* key = keyTagged(grid, 2);
        QCOMPARE(key->property(DoorView::kImageNameProperty).toString(),
                 onDoorWiFi ? QStringLiteral("DoorList_key_2") : QStringLiteral("DoorList_key_duLi"));
        QTest::mouseClick(key, Qt::LeftButton);
        QCOMPARE(m_tapped.size(), onDoorWiFi ? 1 : 0);
    }

    // No doors: "暂无快捷开门" over a button that binds a house, or reloads when the user has a
    // house in the selected village or the last fetch showed nothing.
    void emptyState_data() {
        QTest::addColumn<QString>("boundVillage"); // "" no house
        QTest::addColumn<QString>("status");       // of the last fetch; "" no record
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("no house, no record") << ""
                                             << ""
                                             << "请绑定小区"
                                             << "goBing";
        QTest::newRow("no house, list shown") << ""
                                              << "200"
                                              << "请绑定小区"
                                              << "goBing";
        QTest::newRow("no house, nothing shown") << ""
                                                 << "300"
                                                 << "重新加载"
                                                 << "reLoad";
        // The last fetch showed a list here, so the house alone has to bring up the reload offer;
        // in the row before, status 300 does it without a house.
        QTest::newRow("house in the village") << "12"
                                              << "200"
                                              << "重新加载"
                                              << "reLoad";
        QTest::newRow("house in another village") << "13"
                                                  << ""
                                                  << "请绑定小区"
                                                  << "goBing";
    }
    void emptyState() {
        QFETCH(QString, boundVillage);
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(QString, key);
        QVariantList binds;
        // The house holds its village as a number and the selection below holds it as text, so 12
        // and "12" have to count as the same village.
        if (!boundVillage.isEmpty()) binds.append(QVariantMap{{"vid", boundVillage.toInt()}, {"hid", 5}});
        UserInfoHelper::share()->saveUserInfoWith({{"user", QVariantMap{{"id", 10001}}}, {"bind", binds}});
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}});
        if (!status.isEmpty())
            UserDefaults::standardUserDefaults()->setObject(
                QVariantMap{{"villageId", "12"}, {"status", status}}, UserDefaultsKeys::DidGetDeviceMess);
        DoorView* grid = makeGrid();
        grid->setDataWith(doors(4)); // keys first: the empty state replaces them
        grid->setDataWith({});
        QVERIFY(grid->doorMuList().isEmpty());
        // The old keys must be gone when setDataWith returns: one merely queued for deletion would
        // still be found as a child.
        QVERIFY(grid->findChildren<Rbtn*>(QStringLiteral("doorKey")).isEmpty());
        QCOMPARE(grid->findChild<QLabel*>(QStringLiteral("emptyStateLabel"))->text(),
                 QStringLiteral("暂无快捷开门"));
        auto* button = grid->findChild<QPushButton*>(QStringLiteral("emptyStateButton"));
        QCOMPARE(button->text(), title);
        // Half the width of 160 is taken off the middle to centre the button: on a screen 375
        // wide, x is 107.
        QCOMPARE(button->geometry(), QRect(Screen::width() / 2 - 80, 135, 160, 36));
        QVERIFY(!grid->mPageControl()->isVisibleTo(grid));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_tapped, QList<QWidget*>{button});
        // Both offers use the same button and callback; the "key" entry attached to the button is
        // what tells them apart.
        QCOMPARE(c_testRunTime::testRunTimeDic(button), (QVariantMap{{"key", key}}));
    }
};

NW_TEST(DoorViewTest)
#include "DoorViewTest.moc"
