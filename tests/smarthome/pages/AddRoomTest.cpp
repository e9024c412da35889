/*
 * Opens the room editor over a scripted gateway, enters a name and saves, then checks the field,
 * the status texts, the commands that reached the gateway and the page left on top. Names are
 * tested at two points: as an input method changes the field, and again on saving. The later cases
 * follow one save from the tap to the gateway's answer, its absence or a cancel. Commands and page
 * changes arrive through the event loop and are waited for, while refusals made by the page itself
 * are checked straight after the tap.
 */
#include "SmartHomePageFixture.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/views/Image.h"
#include "smarthome/pages/PVNewSmartHomeAddRoomVC.h"
#include "smarthome/pages/RoomIconCell.h"
#include "smarthome/pages/SmartHomeNameRule.h"
#include "smarthome/pages/SmartHomePageSupport.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace SmartHomePageTest;

namespace {
// What an input method does to the field: commits `commit` at the cursor and leaves `preedit`
// being composed.
void inputMethod(QLineEdit* field, const QString& commit, const QString& preedit = {}) {
    // The preedit is text still being composed. QLineEdit shows it but leaves it out of text(), so
    // the expected values in the rows below hold only committed text.
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    // sendEvent() delivers before it returns, so a caller can check the field at once, and it
    // takes no ownership, so the event may live on the stack.
    QCoreApplication::sendEvent(field, &event);
}
} // namespace

// The room editor: the name rule on every change, the checks before saving, ADC and MDC and what
// their answers do.
class AddRoomTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;

    // A null room opens the page for adding, a given one for changing that room. The room is set
    // before the push, so the page already has it when it comes on screen.
    PVNewSmartHomeAddRoomVC* open(const PVSHRoom::Ptr& room = {}) {
        auto* page = new PVNewSmartHomeAddRoomVC;
        page->setRoomMsg(room);
        f->nav->pushViewController(page, false);
        return page;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    // QTest runs this after every data row, also when a check failed and left the test early, so
    // no page or gateway outlives its row.
    void cleanup() { f.reset(); }

    // The field starts with `before` (the last valid name `lastValid`); the input method commits
    // `commit` (with `preedit` still composed, in the keyboard language `language`).
    void nameRule_data() {
        QTest::addColumn<QString>("lastValid");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("lastValidAfter");
        const QString tooLong = SmartHomeNameRule::kTooLong;
        const QString invalid = SmartHomeNameRule::kInvalidName;
        // Lengths are counted in UTF-16 units and the limit is 6. Five units and one more just
        // fit, so the text stays and becomes the last valid name.
        QTest::newRow("sixth unit") << ""
                                    << "客厅厨房卧"
                                    << "室"
                                    << ""
                                    << "en-US"
                                    << "客厅厨房卧室"
                                    << ""
                                    << "客厅厨房卧室";
        QTest::newRow("seventh unit") << "客厅厨房卧室"
                                      << "客厅厨房卧室"
                                      << "1"
                                      << ""
                                      << "en-US"
                                      << "客厅厨房卧室" << tooLong << "客厅厨房卧室";
        // The emoji takes two units, so the field holds 4 and is not too long; it is refused for
        // its characters. The text is cut back to the length of the last valid name, here 2 units.
        QTest::newRow("emoji") << "客厅"
                               << "客厅"
                               << "😀"
                               << ""
                               << "en-US"
                               << "客厅" << invalid << "客厅";
        // An invalid text is cut to the last valid name's length, not replaced by that name. "ab😀"
        // has 4 units and the last valid name 5, so nothing is cut and only the status tells of
        // the refusal.
        QTest::newRow("paste shorter than the last valid name") << "书房一二三"
                                                                << ""
                                                                << "ab😀"
                                                                << ""
                                                                << "en-US"
                                                                << "ab😀" << invalid << "书房一二三";
        // The field holds "a" and a surrogate pair, 3 units. Cutting to the 2 units of "ab" would
        // leave half the pair, so the cut moves back to 1 unit.
        QTest::newRow("cut never splits a pair") << "ab"
                                                 << "a"
                                                 << "😀"
                                                 << ""
                                                 << "en-US"
                                                 << "a" << invalid << "ab";
        // While zh-Hans text is being composed the rule waits: the field may hold 7 units, no
        // status appears and the last valid name is unchanged.
        QTest::newRow("composition under way") << "客厅"
                                               << "客厅厨房卧室"
                                               << "书"
                                               << "fang"
                                               << "zh-Hans"
                                               << "客厅厨房卧室书"
                                               << ""
                                               << "客厅";
        // With en-US the same preedit does not hold the rule off. Text that is too long is cut to
        // 6 units, not to the 2 of the last valid name, and the cut text does not become the last
        // valid name.
        QTest::newRow("marked text of another language") << "客厅"
                                                         << "客厅厨房卧室"
                                                         << "书"
                                                         << "fang"
                                                         << "en-US"
                                                         << "客厅厨房卧室" << tooLong << "客厅";
        QTest::newRow("composition ended") << "客厅"
                                           << "客厅厨房卧室"
                                           << "书"
                                           << ""
                                           << "zh-Hans"
                                           << "客厅厨房卧室" << tooLong << "客厅";
        // Both too long and invalid, with 7 units. A cut at 6 would split the pair, so 5 remain,
        // and the status expected is the one for invalid characters.
        QTest::newRow("long paste with a pair at the cut") << "一二三四五六"
                                                           << ""
                                                           << "一二三四五😀"
                                                           << ""
                                                           << "en-US"
                                                           << "一二三四五" << invalid << "一二三四五六";
    }
    void nameRule() {
        QFETCH(QString, lastValid);
        QFETCH(QString, before);
        QFETCH(QString, commit);
        QFETCH(QString, preedit);
        QFETCH(QString, language);
        QFETCH(QString, after);
        QFETCH(QString, status);
        QFETCH(QString, lastValidAfter);
        PVNewSmartHomeAddRoomVC* page = open();
        // Set after open(), so the row's value stands whatever the page does while opening. The
        // name is reached through a reference outside the page, not through the page itself.
        SmartHomePageSupport::lastValidNameText() = lastValid;
        TextInputMode::setPrimaryLanguage(language);
        // setText() leaves the cursor at the end, so the commit is appended. It must not count as
        // an edit for the rule: in the composition rows the last valid name stays "客厅" although
        // six valid units are put in here.
        page->roomNameOutlet()->setText(before);
        inputMethod(page->roomNameOutlet(), commit, preedit);
        QCOMPARE(page->roomNameOutlet()->text(), after);
        QCOMPARE(f->hud.statuses.contains(status), !status.isEmpty());
        // The line above only proves that an empty status was not shown; this one proves that
        // nothing was shown at all.
        if (status.isEmpty()) QVERIFY(f->hud.statuses.isEmpty());
        QCOMPARE(SmartHomePageSupport::lastValidNameText(), lastValidAfter);
    }

    void saveChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status"); // "" when ADC is sent
        QTest::newRow("empty") << "" << PVNewSmartHomeAddRoomVC::kEnterName;
        QTest::newRow("blank") << "客 厅" << SmartHomeNameRule::kInvalidName;
        QTest::newRow("hyphen") << "客-厅" << SmartHomeNameRule::kInvalidName;
        QTest::newRow("emoji") << "客厅😀" << SmartHomeNameRule::kInvalidName;
        QTest::newRow("Chinese and a digit") << "书房2"
                                             << "";
    }
    void saveChecks() {
        QFETCH(QString, name);
        QFETCH(QString, status);
        PVNewSmartHomeAddRoomVC* page = open();
        QCOMPARE(page->title(), QStringLiteral("添加房间"));
        QCOMPARE(page->addRoomBtnOutlet()->text(), QStringLiteral("保存"));
        // Text set this way does not pass through the rule for edits, so names such as "客厅😀" reach
        // the save and its own check has to stop them.
        page->roomNameOutlet()->setText(name);
        // The item's index is what the command carries as "II": item 6 is sent as "6".
        tapItem(page->imgCollectionOutlet(), 6);
        page->addRoomBtnOutlet()->click();
        if (!status.isEmpty()) {
            QVERIFY(f->hud.statuses.contains(status));
            QVERIFY(!PVSHCommonMSg::share()->sender()->asyncSocket()); // nothing was sent
            return;
        }
        QTRY_COMPARE(f->commands().size(), 1);
        const QVariantMap adc = f->commands().first();
        // The whole map is compared, so an extra or missing key fails as well as a wrong value.
        QCOMPARE(adc,
                 (QVariantMap{{"MT", "ADC"}, {"RT", "0"}, {"UI", kHouseKey}, {"II", "6"}, {"RN", name}}));
        QCOMPARE(ProgressHUD::status(), SmartHomePageSupport::kWaitStatus);
    }

    // Renaming keeps the room's id and sends the chosen icon.
    void renameSendsMdc() {
        // The name and icon are left as they are: saving an unchanged room still sends the
        // command.
        PVNewSmartHomeAddRoomVC* page =
            open(PVSHRoom::initWithDic({{"RI", "5"}, {"RN", "次卧"}, {"RT", "0"}, {"II", "3"}}));
        QCOMPARE(page->title(), QStringLiteral("次卧[修改]"));
        QCOMPARE(page->roomNameOutlet()->text(), QStringLiteral("次卧"));
        QCOMPARE(page->roomIconIndex(), 3);
        auto* chosen = qobject_cast<RoomIconCell*>(
            page->imgCollectionOutlet()->cellForItemAtIndexPath(IndexPath::forItem(3, 0)));
        // isVisibleTo() asks about the mark within its cell, so the result does not depend on
        // whether the window is shown.
        QVERIFY(chosen && chosen->chosenMark()->isVisibleTo(chosen));
        QCOMPARE(page->imgCollectionOutlet()->numberOfItemsInSection(0), 16);
        QCOMPARE(page->chooseImgHeight(), 300);
        // Every cell of the grid offers an icon a person can see and choose.
        for (int n = 0; n < 16; ++n) {
            auto* cell = qobject_cast<RoomIconCell*>(
                page->imgCollectionOutlet()->cellForItemAtIndexPath(IndexPath::forItem(n, 0)));
            QVERIFY(cell);
            QVERIFY2(!Image::named(cell->iconName()).isNull(), qPrintable(cell->iconName()));
        }
        page->addRoomBtnOutlet()->click();
        QTRY_COMPARE(f->commands().size(), 1);
        // Unlike ADC, the command names the room by "RI" and carries no "RT".
        QCOMPARE(f->commands().first(),
                 (QVariantMap{{"MT", "MDC"}, {"II", "3"}, {"UI", kHouseKey}, {"RI", "5"}, {"RN", "次卧"}}));
    }

    // A success goes back 0.5 s later; a refusal shows its text and stays; no answer says so.
    void answers_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("back");
        QTest::newRow("saved") << GatewayAnswer::reply("ADC", "200", QStringLiteral("添加成功")) << "添加成功"
                               << int(ProgressHUD::Kind::Success) << true;
        // Going back depends on the result code, not on the text: 201 without a text is a success
        // too. With no status expected, the kind is not compared.
        QTest::newRow("saved, no text")
            << GatewayAnswer::reply("ADC", "201") << "" << int(ProgressHUD::Kind::Hidden) << true;
        QTest::newRow("refused") << GatewayAnswer::reply("ADC", "300", QStringLiteral("房间名称已存在"))
                                 << "房间名称已存在" << int(ProgressHUD::Kind::Error) << false;
        QTest::newRow("no answer") << GatewayAnswer::silent() << PVNewAPSetHomePageVC::kCheckNetwork
                                   << int(ProgressHUD::Kind::Image) << false;
    }
    void answers() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(QString, status);
        QFETCH(int, kind);
        QFETCH(bool, back);
        // The answer has to be scripted before the tap, which starts the save.
        f->gateway.script().setAnswer("ADC", answer);
        PVNewSmartHomeAddRoomVC* page = open();
        page->roomNameOutlet()->setText(QStringLiteral("书房2"));
        page->addRoomBtnOutlet()->click();
        if (!status.isEmpty()) {
            // The recorded statuses are searched, not the indicator's present one, because a text
            // may already have gone when the check runs.
            QTRY_VERIFY(f->hud.statuses.contains(status));
            QCOMPARE(int(f->hud.find(status).kind), kind);
        }
        if (back) {
            QTRY_VERIFY(f->nav->topViewController() != page);
        } else {
            // Waiting for the indicator to go first gives the answer time to take effect; looked
            // at right after the tap, the page would be on top in any case.
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(f->nav->topViewController(), page);
            QCOMPARE(page->roomNameOutlet()->text(), QStringLiteral("书房2"));
        }
    }

    // A tap on 保存 while the page goes back after a save sends nothing: a second ADC would take
    // the codec's one wait from the room list the page returns to, which then waits for good.
    void savedRoomIsSavedOnce() {
        f->gateway.script().setAnswer("ADC", GatewayAnswer::reply("ADC", "200", QStringLiteral("添加成功")));
        PVNewSmartHomeAddRoomVC* page = open();
        page->roomNameOutlet()->setText(QStringLiteral("书房2"));
        // Created before the first tap so that it is in place when the ADC answer comes.
        TapOnAnswer second(*f, page, page->addRoomBtnOutlet(), QStringLiteral("ADC"));
        page->addRoomBtnOutlet()->click();
        QTRY_VERIFY(f->nav->topViewController() != page);
        // Proves that the second tap came while the editor was still on top; otherwise the counts
        // below would show nothing.
        QVERIFY(second.pageOnTop);
        // A save shows the wait status, so a second save would leave a second entry here even if
        // its command had not yet reached the gateway.
        QCOMPARE(f->hud.statuses.count(SmartHomePageSupport::kWaitStatus), 1); // no second wait
        QCOMPARE(f->commands().size(), 1);
    }

    // A save the person cancelled says nothing when its wait ends: the page stays as it was.
    void cancelledSaveSaysNothing() {
        PVNewSmartHomeAddRoomVC* page = open();
        page->roomNameOutlet()->setText(QStringLiteral("书房2"));
        // Created before the save so that the end of its wait is counted.
        WaitEnds ended;
        page->addRoomBtnOutlet()->click();
        // The cancel comes only after the command has reached the gateway, so it ends a wait for
        // an answer, not a save that never went out.
        QTRY_COMPARE(f->commands().size(), 1);
        QVERIFY(ProgressHUD::pressCancel());
        // The checks below are for things that must not happen, so they mean something only once
        // the wait has ended.
        QTRY_COMPARE(ended.count, 1);
        QVERIFY(!f->hud.statuses.contains(PVNewAPSetHomePageVC::kCheckNetwork));
        QCOMPARE(f->nav->topViewController(), page);
        QCOMPARE(page->roomNameOutlet()->text(), QStringLiteral("书房2"));
    }
};

NW_TEST(AddRoomTest)
#include "AddRoomTest.moc"
