/*
 * Drives the address editor and its single-field editor through taps on a navigation stack, while
 * a simulated mall server answers and records their requests. init() builds the server, then the
 * stack, then the login, and scripts an empty address list because the editor reads the user's
 * addresses as it opens. A test scripts the save path before the tap that uses it; open() then
 * gives back an editor that is ready for taps, and openField() a field editor whose results land
 * in a string list. Outcomes are read from the request bodies, from labels and buttons, and from
 * the status messages on screen.
 */
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "gateway/PVSHCommonMSg.h"
#include "mall/member/CS_newAddressTreeViewController.h"
#include "mall/member/MallMemberScenes.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "mall/member/O2O_editAdressTextViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace AccountTest;
using AddressEditor = O2O_editAddressViewController;
using FieldEditor = O2O_editAdressTextViewController;

namespace {
// init() logs in with this id and existing() carries it as "userId", so a sent record can be
// compared whole, user included.
const QString kAddressOwner = QStringLiteral("10001");

// A complete record under the same keys that the editor sends. Tests for a new address take out
// "id" and "isDefault", the two keys a form that was never saved cannot have.
QVariantMap existing() {
    return {{"id", "a7"},
            {"userId", kAddressOwner},
            {"villageId", "101"},
            {"villageName", "栖木花园"},
            {"houseNumber", "1栋101"},
            {"consignee", "陈明"},
            {"phone", "13800000001"},
            {"isDefault", "1"}};
}

QColor textColour(QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// The status message on screen now (the busy indicator with the info picture), or "".
QString statusMessage() {
    // Both conditions matter: the picture name tells a message from a plain busy display, and
    // visibility rules out one that is already gone. The null string returned otherwise compares
    // equal to "".
    return ProgressHUD::isVisible() && ProgressHUD::imageName() == QLatin1String("public_showInfo")
               ? ProgressHUD::status()
               : QString();
}
} // namespace

// The address editor and its field editor: prefill, captions, the checks in order, what is sent,
// one save at a time, and each field's placeholder, keyboard, typing cap and checks.
class AddressEditorTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // cleanup() resets this before m_mall, so the pages are gone before the server they send to.
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }
    // The server files requests under full paths, while the pages' constants hold the short form;
    // a lookup with the bare constant would have to be converted by each caller.
    QList<SimRequest> requests(const QString& path) { return server().requests(server().fullPath(path)); }

    // Opens the editor with its record and mode set before the push, so they are in place when the
    // page loads. Returns null if the page does not become ready within qWaitFor's time limit.
    // Ready means that the gate accepts taps and that no progress display is left from the first
    // read of the addresses.
    AddressEditor* open(const QVariantMap& address, bool addNew, bool fromOrder,
                        QList<QVariantMap>* completed = nullptr) {
        auto* editor = qobject_cast<AddressEditor*>(Storyboard::instantiate(MallMemberScenes::kEditAddress));
        editor->setAddressDic(address);
        editor->setAddNewAddress(addNew);
        editor->setIsFromOrder(fromOrder);
        // The block keeps the bare pointer, so the caller's list has to live as long as the editor
        // can still complete. Without a list no block is set at all.
        if (completed)
            editor->setCompleteBlock([completed](const QVariantMap& saved) { *completed << saved; });
        m_stack->push(editor);
        // The addresses held before a save are read as the editor opens.
        if (!QTest::qWaitFor([editor] { return ActGate::of(editor)->isOpen() && !ProgressHUD::isVisible(); }))
            return nullptr;
        return editor;
    }

    // The user's addresses as the server lists them, grouped by village.
    static QVariantList grouped(const QVariantList& addresses) {
        // The village name is fixed, so this suits only addresses of the village that existing()
        // uses.
        return {QVariantMap{{"villageName", QStringLiteral("栖木花园")}, {"data", addresses}}};
    }

    // Opens the editor for one field: the tag selects which field's rules apply and the text is
    // what the field starts with. Each value handed back is appended to the caller's list, so an
    // empty list proves that nothing was returned and a longer one would show a repeated callback.
    FieldEditor* openField(int tag, const QString& text, QStringList* returned) {
        auto* field = qobject_cast<FieldEditor*>(Storyboard::instantiate(MallMemberScenes::kEditAddressText));
        field->setSuperTag(tag);
        field->setMorenStr(text);
        field->returnAddressTest([returned](const QString& value) { *returned << value; });
        return m_stack->push(field);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Set before any page exists, so timers started by the pages run at this rate from the
        // beginning.
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(kAddressOwner);
        // Gives the read made on opening a valid answer with no addresses. lostSave puts its own
        // route on this path, because there the content of the list decides the outcome.
        server().script("POST", server().fullPath(O2O_addressListViewController::kAllPath),
                        SimResponse::json(server().successEnvelope(QVariantList())));
    }
    // The progress display is shared by all tests, so it is dismissed here; a message left on
    // screen would otherwise show up in the next test's statusMessage().
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        ProgressHUD::dismiss();
    }

    // Editing an existing address: no village row, the record's labels, update with its "id" and
    // "isDefault"; the page pops before completeBlock gets what was sent.
    void editSendsTheRecordsKeys() {
        // The success answer carries no data, so whatever completeBlock receives below can only
        // come from the editor's own record.
        server().script("POST", server().fullPath(AddressEditor::kUpdatePath),
                        SimResponse::json(server().successEnvelope(QVariant())));
        QList<QVariantMap> completed;
        AddressEditor* editor = open(existing(), false, false, &completed);
        QCOMPARE(editor->title(), AddressEditor::kTitle);
        // The village row is folded to zero height here and for an add from a checkout; a plain
        // add shows it at kRowHeight, as saveChecksInOrder checks.
        QCOMPARE(editor->villageViewHeight(), 0);
        QVERIFY(!editor->fieldButton(1)->isVisible());
        QCOMPARE(editor->messAddress_Lable()->text(), QStringLiteral("1栋101"));
        QCOMPARE(textColour(editor->caption(2)), AddressEditor::kFilledCaption);
        QVERIFY(m_stack->nav->navigationBar()->isTranslucent());
        tap(editor->saveButton());
        // Read straight after the tap, while the update is still unanswered: the disabled button
        // is what keeps a second tap from sending again.
        QVERIFY(!editor->saveButton()->isEnabled());
        QTRY_COMPARE(completed.size(), 1);
        QVERIFY(m_stack->top() != editor);
        // All eight keys are listed, and the maps are compared whole, so an additional key fails
        // the test just as a missing or changed one does. The order of the keys plays no part.
        const QVariantMap expected{{"userId", kAddressOwner},   {"villageId", "101"},
                                   {"villageName", "栖木花园"}, {"houseNumber", "1栋101"},
                                   {"consignee", "陈明"},       {"phone", "13800000001"},
                                   {"isDefault", "1"},          {"id", "a7"}};
        QCOMPARE(requests(AddressEditor::kUpdatePath).first().json.toMap(), expected);
        QCOMPARE(completed.first(), expected);
        QVERIFY(requests(AddressEditor::kUpdatePath)
                    .first()
                    .header("Content-Type")
                    .startsWith("application/json"));
    }

    // The four checks in order, each stopping the save before any request.
    void saveChecksInOrder_data() {
        // Each row names the fields that are filled; the message belongs to the first gap in the
        // order village, house, name, phone. With village and house filled, for example, the name
        // is the first gap and kNoName is expected, although the phone is missing too.
        QTest::addColumn<QStringList>("filled"); // of village, house, name, phone
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << AddressEditor::kNoVillage;
        QTest::newRow("village") << QStringList{"village"} << AddressEditor::kNoHouse;
        // Here everything after the village is present, which shows that the village check does
        // not depend on the later fields.
        QTest::newRow("house but no village")
            << QStringList{"house", "name", "phone"} << AddressEditor::kNoVillage;
        QTest::newRow("village, house") << QStringList{"village", "house"} << AddressEditor::kNoName;
        QTest::newRow("all but phone") << QStringList{"village", "house", "name"} << AddressEditor::kNoPhone;
    }
    void saveChecksInOrder() {
        QFETCH(QStringList, filled);
        QFETCH(QString, message);
        // Fields that are not named stay out of the map altogether, so the editor meets missing
        // keys and not empty texts.
        QVariantMap address;
        if (filled.contains("village")) {
            address.insert("villageId", "101");
            address.insert("villageName", "栖木花园");
        }
        if (filled.contains("house")) address.insert("houseNumber", "1栋");
        if (filled.contains("name")) address.insert("consignee", "陈明");
        if (filled.contains("phone")) address.insert("phone", "13800000001");
        AddressEditor* editor = open(address, true, false);
        QCOMPARE(editor->villageViewHeight(), AddressEditor::kRowHeight);
        // The caption colour follows the field's content from the moment the page opens, before
        // any save is tried.
        QCOMPARE(textColour(editor->caption(1)),
                 filled.contains("village") ? AddressEditor::kFilledCaption : AddressEditor::kEmptyCaption);
        tap(editor->saveButton());
        // Compared without waiting, because the checks run within the tap itself. The button stays
        // enabled afterwards, so the user can fill the gap and save again.
        QCOMPARE(statusMessage(), message);
        QVERIFY(editor->saveButton()->isEnabled());
        // Only the addresses read as the editor opened went.
        QVERIFY(requests(AddressEditor::kAddPath).isEmpty());
        // Equal totals mean that every request so far went to the address list path, so a refused
        // save reached no other path either.
        QCOMPARE(server().requests().size(), requests(O2O_addressListViewController::kAllPath).size());
    }

    // A new address is never the default and has no id; two taps on save send once; a failed save
    // keeps the page and the button.
    void addSendsOnceAndFailuresKeepThePage_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        // A refusal shows the server's own words. The garbled answer has no readable message, so
        // there the editor falls back on its fixed failure text.
        QTest::newRow("refused") << "refused"
                                 << "地址太多了";
        QTest::newRow("garbled") << "garbled" << AddressEditor::kSaveFailed;
    }
    void addSendsOnceAndFailuresKeepThePage() {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        // The delay keeps the first save unanswered while the second tap arrives; with an instant
        // answer the second tap could count as a fresh attempt.
        server().script("POST", server().fullPath(AddressEditor::kAddPath),
                        reply == "garbled"
                            ? SimResponse::garbage().withDelay(100)
                            : SimResponse::json(server().messageEnvelope(300, "地址太多了")).withDelay(100));
        QVariantMap address = existing();
        address.remove("id");
        address.remove("isDefault");
        // The recorder keeps every status it sees, so a failure text that has already left the
        // screen is still found below.
        HudRecorder hud;
        AddressEditor* editor = open(address, true, false);
        tap(editor->saveButton());
        tap(editor->saveButton());
        QTRY_VERIFY(hud.statuses.contains(shown));
        // Qt's client may send a request again after a garbled answer; a refused one is sent once.
        if (reply == "refused")
            QCOMPARE(requests(AddressEditor::kAddPath).size(), 1);
        else
            QVERIFY(!requests(AddressEditor::kAddPath).isEmpty());
        const QVariantMap sent = requests(AddressEditor::kAddPath).first().json.toMap();
        // "-1" is the mark for an address that is not the default and "1" for one that is. The
        // editor has to supply it itself, since the key was removed from the record above.
        QCOMPARE(sent.value("isDefault").toString(), QStringLiteral("-1"));
        QVERIFY(!sent.contains("id"));
        QVERIFY(editor->saveButton()->isEnabled());
        QCOMPARE(m_stack->top(), editor);
    }

    // An add or update whose answer is lost: the editor reads the user's addresses again. The
    // server holds what was sent: the page goes on as after a success (it pops, completeBlock gets
    // what was sent), with no failure text and nothing sent twice. It does not: "编辑地址失败", and
    // the page stays for the next tap.
    void lostSave_data() {
        QTest::addColumn<bool>("addNew");
        QTest::addColumn<bool>("taken");
        QTest::newRow("add taken") << true << true;
        QTest::newRow("add not taken") << true << false;
        QTest::newRow("update taken") << false << true;
        QTest::newRow("update not taken") << false << false;
    }
    void lostSave() {
        QFETCH(bool, addNew);
        QFETCH(bool, taken);
        const QString path = addNew ? AddressEditor::kAddPath : AddressEditor::kUpdatePath;
        // The held record has the id a7 but another house number. When an update is not taken, the
        // list therefore still shows a7 with 2栋202 while 1栋101 was sent, so finding the id alone
        // is not enough to call the save a success. For an add it is an older address that must
        // not be mistaken for the new one.
        QVariantMap before = existing();
        before.insert("houseNumber", "2栋202");
        QVariantList held{before};
        // Both routes capture held by reference and so share one address book: what this handler
        // stores is what the next read of the list returns. An add is appended under a new id, an
        // update replaces the only record, and an untaken save leaves the book alone while still
        // answering with success.
        server().route("POST", server().fullPath(path), [&, taken, addNew](const SimRequest& request) {
            QVariantMap address = request.json.toMap();
            if (taken && addNew) {
                address.insert("id", "a8");
                held << address;
            } else if (taken) {
                held = {address};
            }
            return SimResponse::json(server().successEnvelope(QVariant()));
        });
        server().route("POST", server().fullPath(O2O_addressListViewController::kAllPath),
                       [&](const SimRequest&) { return SimResponse::json(server().successEnvelope(grouped(held))); });
        // The drop comes after the handler has run, so the server's book is already settled when
        // the editor sees its connection fail. Both cases look the same to the editor until it
        // reads the list.
        server().setAfterHandling(server().fullPath(path), SimResponse::Mode::Drop);
        QVariantMap address = existing();
        if (addNew) {
            address.remove("id");
            address.remove("isDefault");
        }
        QList<QVariantMap> completed;
        HudRecorder hud;
        AddressEditor* editor = open(address, addNew, false, &completed);
        tap(editor->saveButton());
        QTRY_VERIFY(!requests(O2O_addressListViewController::kAllPath).isEmpty());
        if (taken) {
            QTRY_COMPARE(completed.size(), 1);
            QVERIFY(m_stack->top() != editor);
            // completeBlock gets the map that was sent, not the server's row: after an add it
            // holds no "id", although the server stored the address as a8.
            QCOMPARE(completed.first(), requests(path).first().json.toMap());
            QVERIFY(!hud.statuses.contains(AddressEditor::kSaveFailed));
        } else {
            QTRY_COMPARE(hud.find(AddressEditor::kSaveFailed).kind, ProgressHUD::Kind::Error);
            QCOMPARE(m_stack->top(), editor);
            QVERIFY(completed.isEmpty());
            QVERIFY(editor->saveButton()->isEnabled());
        }
        // Counted after the outcome is settled, so a silent resend during the recovery would show
        // up here as a second request.
        QCOMPARE(requests(path).size(), 1);
    }

    // Adding from a checkout takes the selected village and, from the first bound house whose "vid"
    // has the same integer value, the house number and the user's phone; never the name.
    void checkoutPrefill_data() {
        // The column is a QVariant so that the same village can come as text and as a number; both
        // must match the selected village "101".
        QTest::addColumn<QVariant>("vid");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("phone");
        QTest::newRow("text 101") << QVariant("101") << "一期1栋1单元1101"
                                  << "13800000001";
        QTest::newRow("number 101") << QVariant(101) << "一期1栋1单元1101"
                                    << "13800000001";
        // Without a matching house the phone stays empty as well, although the user record has
        // one.
        QTest::newRow("another village") << QVariant(102) << ""
                                         << "";
    }
    void checkoutPrefill() {
        QFETCH(QVariant, vid);
        QFETCH(QString, house);
        QFETCH(QString, phone);
        // The order of the houses is the test: 103 comes first and must be skipped, the second
        // entry supplies the house number, and the third repeats its "vid" and must not replace
        // it. The alias is there to show that it does not end up as the consignee's name. All this
        // has to be saved before open(), which does the prefill.
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", kAddressOwner}, {"phone", "13800000001"}, {"alias", "演示住户"}}},
             {"bind", QVariantList{QVariantMap{{"vid", 103}, {"det", "云栖里3栋"}},
                                   QVariantMap{{"vid", vid}, {"det", "一期1栋1单元1101"}},
                                   QVariantMap{{"vid", vid}, {"det", "second"}}}}});
        selectVillage("101", "栖木花园");
        AddressEditor* editor = open({}, true, true);
        QCOMPARE(editor->villageViewHeight(), 0);
        QCOMPARE(editor->villageId(), QStringLiteral("101"));
        QCOMPARE(editor->quYu_Lable()->text(), QStringLiteral("栖木花园"));
        QCOMPARE(editor->messAddress_Lable()->text(), house);
        QCOMPARE(editor->phone_Lable()->text(), phone);
        QCOMPARE(editor->nameLable()->text(), QString());
        QCOMPARE(textColour(editor->caption(3)), AddressEditor::kEmptyCaption);
    }

    // The rows open the picker and the field editors, whose results fill the labels.
    void rowsOpenTheirEditors() {
        AddressEditor* editor = open({}, true, false);
        tap(editor->fieldButton(1));
        QTRY_VERIFY(qobject_cast<CS_newAddressTreeViewController*>(m_stack->top()));
        // The picker is left without choosing, so the next step starts from an editor that is
        // still empty.
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), editor);
        tap(editor->fieldButton(3));
        QTRY_VERIFY(qobject_cast<FieldEditor*>(m_stack->top()));
        auto* field = static_cast<FieldEditor*>(m_stack->top());
        QCOMPARE(field->title(), QStringLiteral("收货人姓名"));
        QCOMPARE(field->superTag(), 3);
        field->messTextView()->setText("林小雨");
        // The save action is called directly and without a sender; it must hand over the text and
        // pop the page in one go.
        field->saveAction(nullptr);
        QTRY_COMPARE(m_stack->top(), editor);
        QCOMPARE(editor->nameLable()->text(), QStringLiteral("林小雨"));
        QCOMPARE(textColour(editor->caption(3)), AddressEditor::kFilledCaption);
    }

    // Placeholder, keyboard and typing cap by tag; the cap looks at the length before the change.
    void fieldByTag_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("numberPad");
        QTest::addColumn<int>("cap");
        QTest::newRow("house") << 2 << "如：1期10栋1单元3206" << false << 50;
        QTest::newRow("name") << 3 << "姓名" << false << 15;
        QTest::newRow("phone") << 4 << "联系电话" << true << 11;
        QTest::newRow("post code") << 5 << "邮编" << true << 6;
    }
    void fieldByTag() {
        QFETCH(int, tag);
        QFETCH(QString, placeholder);
        QFETCH(bool, numberPad);
        QFETCH(int, cap);
        QStringList returned;
        // Starts one character below the cap, so the first typed key is the last one that fits.
        // For the phone, ten digits are set, "2" makes eleven, and "3" is turned away because the
        // length is already 11.
        FieldEditor* field = openField(tag, QString(cap - 1, u'1'), &returned);
        QLineEdit* text = field->messTextView();
        QCOMPARE(text->placeholderText(), placeholder);
        QCOMPARE(text->inputMethodHints().testFlag(Qt::ImhDigitsOnly), numberPad);
        QCOMPARE(text->textMargins().left(), 5);
        text->setFocus();
        text->end(false);
        QTest::keyClicks(text, "23");
        QCOMPARE(text->text(), QString(cap - 1, u'1') + "2");
        // Deleting has to work at the cap; a check that refused every change at full length would
        // lock the field.
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->text().size(), cap - 1);
        text->selectAll();
        // Replacing the selection counts as one change, and the length before it is cap - 1, which
        // is below the cap. For the post code, five digits become nine. The cap therefore does not
        // bound the text, and the checks on save have to.
        text->insert(QString(cap + 3, u'9')); // one paste from below the cap passes it
        QCOMPARE(text->text().size(), cap + 3);
    }

    // Length limits are tried on both sides: 50 and 51 for the house, 8 and 9 for the name. The
    // name may be typed up to 15 characters but is refused on save above 8, so the typing cap and
    // this check are separate rules.
    void fieldChecks_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // "" accepted
        QTest::newRow("house 51") << 2 << QString(51, u'栋') << FieldEditor::kHouseTooLong;
        QTest::newRow("house 50") << 2 << QString(50, u'栋') << "";
        QTest::newRow("house emoji") << 2 << "1栋😀" << FieldEditor::kEmoji;
        QTest::newRow("name 9") << 3 << QString(9, u'名') << FieldEditor::kNameTooLong;
        QTest::newRow("name 8") << 3 << QString(8, u'名') << "";
        // This text breaks two rules, as twelve characters are over the limit of 8 even without
        // the emoji. Expecting kEmoji fixes the order: emoji first, then length.
        QTest::newRow("name emoji first") << 3 << QString(12, u'名') + "😀" << FieldEditor::kEmoji;
        QTest::newRow("phone neither") << 4 << "12345" << FieldEditor::kBadPhone;
        // An empty phone is refused, while the empty post code further down is accepted, so only
        // the post code is optional.
        QTest::newRow("phone empty") << 4 << "" << FieldEditor::kBadPhone;
        QTest::newRow("mobile") << 4 << "13800000001"
                                << "";
        // Twelve digits are one more than the phone's typing cap of 11; the text is preset here
        // and so never passes through the cap.
        QTest::newRow("landline") << 4 << "057186001001"
                                  << "";
        QTest::newRow("post code empty") << 5 << ""
                                         << "";
        // Like the accepted 310000 this has six digits, so it is the leading zero that makes it
        // fail.
        QTest::newRow("post code 0") << 5 << "012345" << FieldEditor::kBadPostCode;
        QTest::newRow("post code") << 5 << "310000"
                                   << "";
    }
    void fieldChecks() {
        QFETCH(int, tag);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QStringList returned;
        FieldEditor* field = openField(tag, text, &returned);
        tap(field->navigationItem()->rightBarButtonItem()->customView());
        if (refusal.isEmpty()) {
            // The accepted text must come back exactly as it was given, once, and before the page
            // has finished leaving.
            QCOMPARE(field->messTextView()->text(), text);
            QCOMPARE(statusMessage(), QString());
            QCOMPARE(returned, QStringList{text});
            QTRY_VERIFY(m_stack->top() != field);
        } else {
            QCOMPARE(statusMessage(), refusal);
            QVERIFY(returned.isEmpty());
            QCOMPARE(m_stack->top(), field);
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the .moc include has to follow it; without
// that, its meta-object code would be missing at link time.
NW_TEST(AddressEditorTest)
#include "AddressEditorTest.moc"
