/*
 * Drives the nickname editor through its widgets against a simulated server and checks what the
 * user sees and what is sent. EditorOverProfile opens the profile, taps its nickname row and waits
 * for the editor on top; the tests then fill the field, tap the button and look at the indicator,
 * the page stack, the saved record and the server's requests. A new fixture and user record are
 * made before each data row, so request counts start afresh. A reply a test depends on is scripted
 * before the tap.
 */
#include "LoginFixture.h"
#include "PageFixture.h"
#include "account/PVNickNameChangVC.h"
#include "account/PVUserInfoTVC.h"
#include "platform/ui/navigation/Storyboard.h"
#include "store/NotificationNames.h"

#include <memory>

using namespace AccountTest;

namespace {
const QString kAliasPath = QStringLiteral("user/alias/update");
// Outside the Basic Multilingual Plane, so two UTF-16 units in a QString: alone it already has a
// length that would fit.
const QString kEmoji = QStringLiteral("\U0001F600");

// The profile with the nickname editor pushed over it from the nickname row.
struct EditorOverProfile {
    Stack stack{rootPage()};
    PVUserInfoTVC* profile = nullptr;
    PVNickNameChangVC* editor = nullptr;

    EditorOverProfile() {
        profile = qobject_cast<PVUserInfoTVC*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("UserInfoTVC")));
        stack.push(profile);
        auto* table = profile->view()->findChild<TableView*>(QStringLiteral("userInfoTableView"));
        // The row has to have a cell before it can be tapped, and that may take some turns of the
        // event loop after the push.
        QTRY_VERIFY(table->cellForRowAtIndexPath({0, 0}));
        tapRow(table, 0);
        // The single "=" is meant: each poll casts the top page again and stores it, until the
        // cast gives an editor.
        QTRY_VERIFY(editor = qobject_cast<PVNickNameChangVC*>(stack.top()));
    }
    QLineEdit* nickName() const { return field(editor->view(), QStringLiteral("nickName")); }
    QPushButton* submit() const { return button(editor->view(), QStringLiteral("submitBtn")); }
};
} // namespace

// The nickname editor: its checks, its field limit and the answers to a change.
class NickNameTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PageFixture> m_f;
    BaseServerSim& base() { return m_f->base(); }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<PageFixture>();
        // These values come back later: id 42 and "hash" as "uid" and "password" in the request,
        // "小明" as the field's first text.
        UserInfoHelper::share()->saveUserInfoWith({{"user", QVariantMap{{"id", 42}, {"alias", "小明"}}},
                                                   {"bind", QVariantList()},
                                                   {"pwd", "hash"}});
    }
    void cleanup() { m_f.reset(); }

    // The checks before anything is sent, counted in UTF-16 units; an emoji is refused whatever the
    // length.
    void nicknameChecks_data() {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("one character") << "李" << PVNickNameChangVC::kLengthRefused;
        // A null refusal marks a name that is sent; nicknameChecks() branches on isNull().
        QTest::newRow("two") << "李四" << QString();
        QTest::newRow("six") << "abcdef" << QString();
        QTest::newRow("seven") << "abcdefg" << PVNickNameChangVC::kLengthRefused;
        QTest::newRow("emoji in a fitting one") << "ab" + kEmoji << PVNickNameChangVC::kEmojiRefused;
        QTest::newRow("emoji alone") << kEmoji << PVNickNameChangVC::kEmojiRefused;
        // Ten units, so the length is wrong too; the emoji message has to win.
        QTest::newRow("emoji in a long one") << "abcdefgh" + kEmoji << PVNickNameChangVC::kEmojiRefused;
        // The leading character makes at least two units even with a one-unit emoji, so shortness
        // can't be what is refused.
        for (const auto& [name, emoji] : TestSupport::commonEmoji())
            QTest::newRow(qPrintable(name)) << "李" + emoji << PVNickNameChangVC::kEmojiRefused;
        // Symbols such as ① and ℃ are no emoji: four units, accepted.
        QTest::newRow("CJK and symbols") << "①号李℃" << QString();
    }
    void nicknameChecks() {
        QFETCH(QString, nickname);
        QFETCH(QString, refusal);
        EditorOverProfile pages;
        pages.nickName()->setText(nickname);
        tap(pages.submit());
        if (refusal.isNull()) {
            QTRY_COMPARE(base().requestsTo(kAliasPath).size(), 1);
            // The form is compared whole, so a missing or an extra field fails as well.
            QCOMPARE(base().requestsTo(kAliasPath).first().form,
                     (QVariantMap{
                         {"alias", nickname}, {"uid", "42"}, {"password", "hash"}, {"imei", "0000000000"}}));
            return;
        }
        // Read without waiting: the refusal has to be up when the tap returns.
        QCOMPARE(ProgressHUD::status(), refusal);
        QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
        // A fitting name sent next, and accepted: the only request the server heard.
        base().setPayload(kAliasPath, QVariantMap());
        pages.nickName()->setText(QStringLiteral("ab"));
        tap(pages.submit());
        QTRY_COMPARE(base().requestsTo(kAliasPath).size(), 1);
        // A success message may still be showing, so the wait is for the busy state to end, not
        // for an empty screen.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        // Counted over every path after the second exchange: had the refused name been sent as
        // well, there would be two.
        QCOMPARE(base().requests().size(), 1);
        QCOMPARE(base().requests().first().form.value("alias"), QVariant(QStringLiteral("ab")));
    }

    // The field takes no thirteenth character but can always be shortened.
    void fieldTakesTwelve() {
        // Typing stops at twelve, while the check on submit stops at six: "abcdefg" can be typed
        // but is refused.
        EditorOverProfile pages;
        QLineEdit* nickName = pages.nickName();
        QCOMPARE(nickName->text(), QStringLiteral("小明"));
        nickName->clear();
        QTest::keyClicks(nickName, QStringLiteral("abcdefghijklm"));
        QCOMPARE(nickName->text(), QStringLiteral("abcdefghijkl"));
        // Pressed with the field full: a limit that blocked edits at twelve would fail here.
        QTest::keyClick(nickName, Qt::Key_Backspace);
        QCOMPARE(nickName->text(), QStringLiteral("abcdefghijk"));
    }

    // Accepted: the profile below shows the new nickname, the record keeps it, "CHANGEUSERINFO" and
    // the editor goes. Refused: the reply's "msg" or the fallback, and the button takes taps again.
    void answers_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("told");
        QTest::newRow("accepted") << 200 << QString() << QString();
        QTest::newRow("refused") << 300 << "昵称不合法"
                                 << "昵称不合法";
        QTest::newRow("refused without msg") << 300 << QString() << "出错了！请稍后再试！";
    }
    void answers() {
        QFETCH(int, code);
        QFETCH(QString, msg);
        QFETCH(QString, told);
        // A null msg is scripted as a JSON null, which has to lead to the fallback text.
        if (code == 200)
            base().setPayload(kAliasPath, QVariantMap());
        else if (msg.isNull())
            base().setReply(kAliasPath, SimResponse::json(QVariantMap{
                                            {"code", code}, {"msg", QVariant::fromValue(nullptr)}}));
        else
            base().setMessage(kAliasPath, code, msg);
        NotificationCounter changed(NotificationNames::ChangeUserInfo);
        EditorOverProfile pages;
        pages.nickName()->setText(QStringLiteral("新昵称"));
        tap(pages.submit());
        // Checked before the answer is handled: the button is off meanwhile, so a second tap can't
        // send the change twice.
        QVERIFY(!pages.submit()->isEnabled());
        if (code == 200) {
            // The pop is the one thing waited for; label, record and notification must be done by
            // then.
            QTRY_COMPARE(pages.stack.top(), pages.profile);
            QCOMPARE(label(pages.profile->view(), "nickNameLbl")->text(), QStringLiteral("新昵称"));
            QCOMPARE(UserInfoHelper::share()->getUserInfo().value("alias").toString(),
                     QStringLiteral("新昵称"));
            QCOMPARE(changed.count, 1);
            return;
        }
        QTRY_VERIFY(m_f->told(told));
        QVERIFY(pages.submit()->isEnabled());
        QCOMPARE(pages.stack.top(), pages.editor);
        QCOMPARE(UserInfoHelper::share()->getUserInfo().value("alias").toString(), QStringLiteral("小明"));
        QCOMPARE(changed.count, 0);
    }
};

NW_TEST(NickNameTest)
#include "NickNameTest.moc"
