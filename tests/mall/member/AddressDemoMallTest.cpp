#include "account/AccountFixture.h"
#include <QSignalSpy>
#include "net/EndpointTable.h"
#include "sim/http/EnvelopeServerSim.h"
#include "platform/ui/controls/ActGate.h"
#include "account/HudRecorder.h"
#include "mall/member/CS_newAddressTreeViewController.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "mall/member/O2O_editAdressTextViewController.h"
#include "mall/member/addressListCell.h"
#include "platform/Gestures.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RowStrip.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/Sandbox.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

using namespace AccountTest;
using AddressList = O2O_addressListViewController;

namespace {
addressListCell* cell(AddressList* page, int row, int section) {
    return qobject_cast<addressListCell*>(page->mTableView()->cellForRowAtIndexPath({section, row}));
}

QStringList sectionTitles(AddressList* page) {
    QStringList titles;
    for (const QVariant& group : page->mData())
        titles << group.toMap().value("villageName").toString();
    return titles;
}
} // namespace

// The delivery addresses against the sandbox: demo adds one through the picker and the field
// editors, sets a default and swipes one away; guest has none.
class AddressDemoMallTest final : public QObject {
    Q_OBJECT

    template <class Page> static Page* waitFor(Stack& stack) {
        if (!QTest::qWaitFor([&] { return qobject_cast<Page*>(stack.top()) && !ProgressHUD::isVisible(); }))
            return nullptr;
        return static_cast<Page*>(stack.top());
    }

    // Opens the field editor of a row, types the text and saves it.
    static bool fill(Stack& stack, O2O_editAddressViewController* editor, int tag, const QString& text) {
        tap(editor->fieldButton(tag));
        auto* field = waitFor<O2O_editAdressTextViewController>(stack);
        if (!field) return false;
        // As an input method commits a composed text.
        field->messTextView()->insert(text);
        tap(field->navigationItem()->rightBarButtonItem()->customView());
        return QTest::qWaitFor([&] { return stack.top() == editor; });
    }

    static AddressList* openList(Stack& stack) {
        auto* list = qobject_cast<AddressList*>(Storyboard::instantiate(SharedScenes::kAddressList));
        stack.push(list);
        return waitFor<AddressList>(stack);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }
    void cleanup() { ProgressHUD::dismiss(); }

    void demoManagesAddresses() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser("demo", "123456", &error), qPrintable(error));
        Stack stack;
        AddressList* list = openList(stack);
        QVERIFY(list);
        QCOMPARE(sectionTitles(list), QStringList({"栖木花园", "竹溪苑"}));
        QCOMPARE(list->mTableView()->numberOfRowsInSection(0), 2);
        QVERIFY(cell(list, 0, 0)->smbleLable()->isVisible());

        // Add: village from the picker, the three fields from their editors.
        tap(list->addbtn());
        auto* editor = waitFor<O2O_editAddressViewController>(stack);
        QVERIFY(editor);
        tap(editor->fieldButton(1));
        auto* picker = waitFor<CS_newAddressTreeViewController>(stack);
        QVERIFY(picker);
        for (const int row : {0, 0, 0, 2}) {
            TableView* level =
                picker->pushTreeView()->tableViewAtLevel(picker->pushTreeView()->currentLevel());
            QTRY_VERIFY(level->numberOfRowsInSection(0) > row);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            tapRow(level, row);
        }
        QTRY_COMPARE(stack.top(), editor);
        QCOMPARE(editor->quYu_Lable()->text(), QStringLiteral("云栖里"));
        QCOMPARE(editor->villageId(), QStringLiteral("103"));
        QVERIFY(fill(stack, editor, 2, "5栋2单元301"));
        QVERIFY(fill(stack, editor, 3, "王芳"));
        QVERIFY(fill(stack, editor, 4, "13700000003"));
        tap(editor->saveButton());
        QTRY_COMPARE(stack.top(), list);
        QTRY_COMPARE(sectionTitles(list), QStringList({"栖木花园", "竹溪苑", "云栖里"}));
        QCOMPARE(cell(list, 0, 2)->addressLable()->text(), QStringLiteral("5栋2单元301"));
        QVERIFY(!cell(list, 0, 2)->smbleLable()->isVisible());

        // Set the second 栖木花园 address as default: the server keeps it.
        HudRecorder hud;
        tap(cell(list, 1, 0)->actionButton(addressListCell::kDefaultTag));
        QTRY_VERIFY(hud.statuses.contains(AddressList::kDefaultDone));
        list->loadData();
        QTRY_VERIFY(!ProgressHUD::isVisible() && list->mTableView()->numberOfSections() == 3);
        QVERIFY(!cell(list, 0, 0)->smbleLable()->isVisible());
        QVERIFY(cell(list, 1, 0)->smbleLable()->isVisible());
        QVERIFY(!cell(list, 0, 1)->smbleLable()->isVisible());

        // Swipe the new address aside and delete it.
        RowStrip* strip = cell(list, 0, 2)->baseScrollView();
        Gestures::drag(strip, QPoint(300, 30), QPoint(150, 30));
        QTRY_VERIFY(strip->isOpen());
        tap(cell(list, 0, 2)->actionButton(addressListCell::kDeleteTag));
        QTRY_VERIFY(hud.statuses.contains(AddressList::kDeleteDone));
        QCOMPARE(sectionTitles(list), QStringList({"栖木花园", "竹溪苑"}));
    }

    void guestHasNone() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser("guest", "123456", &error), qPrintable(error));
        Stack stack;
        AddressList* list = openList(stack);
        QVERIFY(list);
        QTRY_VERIFY(list->loadFaildView() && list->loadFaildView()->isVisible());
        QCOMPARE(list->loadFaildView()->loadFailTipLabel()->text(), AddressList::kEmptyTip);
        QCOMPARE(list->mTableView()->numberOfSections(), 0);
    }

    // Against the sandbox: an address edited, its save's answer lost and the addresses' first read
    // after it failing. Whether it was saved stays unknown: the editor stays, and the next 保存
    // reads the addresses again in place of saving; the server holds the address as saved (not as
    // it was before), so the editor goes on as after a success, the save sent once.
    void lostSaveWhoseReadFails() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser("demo", "123456", &error), qPrintable(error));
        Stack stack;
        AddressList* list = openList(stack);
        QVERIFY(list);
        list->didSelectRow({0, 0}, 0);
        auto* editor = waitFor<O2O_editAddressViewController>(stack);
        QVERIFY(editor);
        QTRY_VERIFY(ActGate::of(editor)->isOpen());
        QVERIFY(fill(stack, editor, 3, "王"));
        auto* mall = dynamic_cast<EnvelopeServerSim*>(sandbox.server(EndpointTable::Server::MallApi));
        QVERIFY(mall);
        const QString savePath = mall->fullPath(O2O_editAddressViewController::kUpdatePath);
        const QString readPath = mall->fullPath(AddressList::kAllPath);
        mall->setAfterHandling(savePath, SimResponse::Mode::Drop, 0, 1);
        mall->setAfterHandling(readPath, SimResponse::Mode::Garbage, 0, 1);
        QSignalSpy reads(ActGate::of(editor), &ActGate::settled);
        tap(editor->saveButton());
        QTRY_COMPARE(reads.size(), 1);
        QCOMPARE(reads.first().first().toBool(), false);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(stack.top(), static_cast<ViewController*>(editor));

        tap(editor->saveButton());
        QTRY_COMPARE(reads.size(), 2);
        QCOMPARE(reads.last().first().toBool(), true);
        QTRY_COMPARE(stack.top(), static_cast<ViewController*>(list));
        QCOMPARE(mall->requests(savePath).size(), 1);
    }
};

NW_TEST(AddressDemoMallTest)
#include "AddressDemoMallTest.moc"
