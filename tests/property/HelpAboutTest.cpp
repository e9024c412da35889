/*
 * Opens the about page, the help pages and the fee section header, taps them, and compares the
 * texts, pictures and sizes they then show. Before each run init() resets the state and makes a
 * new Stack; the page tests create a storyboard page, push it there, and find the page a tap leads
 * to at the top of that stack. The header tests build LP_sectionView directly, and where taps
 * matter a FeeList records the tags it reports. A test with a _data twin runs once for each row of
 * that table.
 */
#include "account/AccountFixture.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "property/LP_sectionView.h"
#include "property/PVAboutPelvarnViewController.h"
#include "property/PVHelpDefaultViewController.h"
#include "property/PVHelpImageDetailViewController.h"
#include "property/PVHelpIndexViewController.h"
#include "property/PVHelpSubAccessBindVC.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

using namespace AccountTest;

namespace {
// Reads the label tagged 1001 in section 0. A row without a cell or without that label gives an
// empty string, so it shows up as a mismatch in the list comparison instead of a crash.
QString questionAt(PVHelpIndexViewController* index, int row) {
    TableViewCell* cell = index->mTableView()->cellForRowAtIndexPath({0, row});
    auto* label = cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), 1001)) : nullptr;
    return label ? label->text() : QString();
}

// Lets Qt's rich text engine drop the tags and resolve the entities, so a label's markup can be
// compared with the plain string it was made from.
QString htmlText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// A fee list's end of the header's delegate protocol: what it was told.
struct FeeList final : sectionViewDelegate {
    // Lists rather than flags: a report that comes twice, or with another header's tag, fails the
    // comparison too.
    QList<int> touched;
    QList<int> selected;
    void touchSectionWithTag(QAbstractButton* sender) override {
        // An unset property would read as 0, so the test that checks this list gives its header
        // the tag 3.
        touched.append(sender->property("tag").toInt());
    }
    void isSelectedSectionAction(int tag) override { selected.append(tag); }
};
} // namespace

// The about page, the help pages and the fee section header.
class HelpAboutTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<Stack> m_stack;

    // Gives null, with nothing pushed, when the storyboard yields no page of this class. It needs
    // the Stack made by init().
    PVHelpIndexViewController* openIndex() {
        auto* index = qobject_cast<PVHelpIndexViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVHelpIndexViewController"));
        if (index) m_stack->push(index);
        return index;
    }

private Q_SLOTS:
    // Runs before every data row as well as every test, so no row sees pages pushed by an earlier
    // one.
    void init() {
        TestSupport::freshState();
        m_stack = std::make_unique<Stack>();
    }
    void cleanup() { m_stack.reset(); }

    // The version as the bundle has it; the picture 864 high only on screens wider than 375.
    void about_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pictureHeight");
        // 375 is the edge of the rule: equal is not wider, so the layout's height stays. The cast
        // matches the column's int, because QTest checks the type of each value.
        QTest::newRow("375") << 375 << int(PVAboutPelvarnViewController::kLayoutPictureHeight);
        QTest::newRow("414") << 414 << 864;
    }
    void about() {
        QFETCH(int, width);
        QFETCH(int, pictureHeight);
        // Width and version are set before the page is created, so both are in place whenever the
        // page reads them.
        Screen::setProfile(QSize(width, 736));
        Bundle::mainBundle()->setInfoDictionaryValue(Bundle::ShortVersionStringKey, QStringLiteral("3.0.2"));
        auto* about = qobject_cast<PVAboutPelvarnViewController*>(
            Storyboard::instantiate("MainStoryboard", "PVAboutPelvarnViewController"));
        QVERIFY(about);
        m_stack->push(about);
        QCOMPARE(about->title(), QStringLiteral("关于栎邻居"));
        QCOMPARE(about->ruanjianbanben()->text(), QStringLiteral("3.0.2"));
        QCOMPARE(about->imgHeight(), pictureHeight);
        // The content is the picture plus 142, for example 864 + 142 = 1006 at width 414. QCOMPARE
        // needs the same type on both sides, hence qreal.
        QCOMPARE(about->scrollView()->contentSize().height(), qreal(pictureHeight + 142));
    }

    // The two groups' questions, in order, each time a group is chosen; the chosen button orange.
    void indexGroups() {
        PVHelpIndexViewController* index = openIndex();
        QVERIFY(index);
        QCOMPARE(index->title(), QStringLiteral("帮助"));
        const QStringList bind{"1.绑定后能使用什么功能？", "2.物业后台可以预留几个用户信息？",
                               "3.主账户如何绑定？", "4.副账户如何绑定？",
                               "5.绑定房间号时提示手机号码错误？"};
        const QStringList use{"1.如何使用对讲开门？", "2.如何修改业主手机号码？",
                              "3.如何修改注册用户的手机号码？", "4.如何使用wifi开门？",
                              "5.如何使用摇一摇开门？"};
        // Reads the table afresh at each call, so one lambda serves the check before and after
        // each tap. The row count comes from the table, so an extra or missing question fails too.
        auto rows = [index] {
            QStringList shown;
            for (int row = 0; row < index->mTableView()->numberOfRowsInSection(0); ++row)
                shown.append(questionAt(index, row));
            return shown;
        };
        QCOMPARE(index->bindHelpData(), bind);
        QCOMPARE(index->useHelpData(), use);
        // No button has been tapped yet: the binding group is the one shown on opening.
        QCOMPARE(rows(), bind);
        tap(button(index->view(), "useHelpBtn"));
        QCOMPARE(rows(), use);
        QVERIFY(button(index->view(), "useHelpBtn")->styleSheet().contains("rgb(255,192,0)"));
        QVERIFY(button(index->view(), "bindHelpBtn")->styleSheet().contains("rgb(204,204,204)"));
        tap(button(index->view(), "bindHelpBtn"));
        QCOMPARE(rows(), bind);
    }

    // Text answers: their titles and texts exactly, with the page title "帮助".
    void textAnswers_data() {
        QTest::addColumn<bool>("doors");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        // Rows count from 0 and questions from 1, so row 1 is question 2. The answer's title drops
        // the number and ends in an ASCII "?", while the index has the full-width one.
        QTest::newRow("A2") << false << 1 << "物业后台可以预留几个用户信息?"
                            << "物业后台最多能预留3个用户信息。";
        QTest::newRow("A3") << false << 4 << "绑定房间号时提示手机号码错误?"
                            << "若出现手机号码错误，请联系物业";
        QTest::newRow("D2") << true << 1 << "如何修改业主手机号码?"
                            << "当业主信息变更时，用户需要联系物业在系统平台里修改。";
        QTest::newRow("D3") << true << 3 << "如何使用wifi开门?"
                            << "1)连接需要打开门锁对应的门口机wifi，在手机设置里面";
    }
    void textAnswers() {
        QFETCH(bool, doors);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, start);
        PVHelpIndexViewController* index = openIndex();
        if (doors) tap(button(index->view(), "useHelpBtn"));
        tapRow(index->mTableView(), row);
        auto* answer = qobject_cast<PVHelpDefaultViewController*>(m_stack->top());
        QVERIFY(answer);
        QCOMPARE(answer->title(), QStringLiteral("帮助"));
        QCOMPARE(label(answer->view(), "titleLabel")->text(), title);
        // Only the opening words are in the table. An answer shorter than them is returned whole
        // by left() and so fails.
        QCOMPARE(answer->contentStr().left(start.size()), start);
        // Covers the rest of the answer: the label holds markup, and its plain text must equal the
        // whole of contentStr().
        QCOMPARE(htmlText(label(answer->view(), "contentLabel")->text()), answer->contentStr());
    }

    // The picture answers at their heights; the four-step help starts on step 0.
    void pictureAnswers_data() {
        QTest::addColumn<bool>("doors");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("height");
        QTest::newRow("binding") << false << "superBind.jpg" << 6752;
        QTest::newRow("doors") << true << "changeUserPhone.jpg" << 3251;
    }
    void pictureAnswers() {
        QFETCH(bool, doors);
        QFETCH(QString, picture);
        QFETCH(int, height);
        PVHelpIndexViewController* index = openIndex();
        if (doors) tap(button(index->view(), "useHelpBtn"));
        // Row 2, the third question, leads to a picture page in both groups.
        tapRow(index->mTableView(), 2);
        auto* page = qobject_cast<PVHelpImageDetailViewController*>(m_stack->top());
        QVERIFY(page);
        QCOMPARE(page->imageName(), picture);
        QCOMPARE(page->imageViewHeigh(), height);
        // The picture loads asynchronously, so the event loop must run until loading ends before
        // the address is compared.
        QTRY_VERIFY(!page->webView()->isLoading());
        QCOMPARE(page->webView()->url().toString(), QStringLiteral("qrc:/images/") + picture);
        // Our own picture has the height the answer gives it.
        QCOMPARE(QImage(QStringLiteral(":/images/") + picture).height(), height);
    }

    void subAccountSteps() {
        PVHelpIndexViewController* index = openIndex();
        tapRow(index->mTableView(), 3);
        auto* help = qobject_cast<PVHelpSubAccessBindVC*>(m_stack->top());
        QVERIFY(help);
        // The step is read from the class, not from this page, so opening the page must leave it
        // at 0.
        QCOMPARE(PVHelpSubAccessBindVC::selectedStep(), 0);
        QCOMPARE(help->pictureName(), QStringLiteral("help_autoBindImg.jpg"));
        QCOMPARE(help->contentImgHeight(), int(PVHelpSubAccessBindVC::kLayoutPictureHeight));
        tapRow(help->tableViewOutlet(), 2);
        QCOMPARE(PVHelpSubAccessBindVC::selectedStep(), 2);
        QCOMPARE(help->pictureName(), QStringLiteral("help_phoneCodeBind00Img.jpg"));
        // The expected height is taken from the picture itself, whereas step 0 above has the
        // layout's constant.
        QCOMPARE(help->contentImgHeight(), QImage(":/images/help_phoneCodeBind00Img.jpg").height());
        // The cells are fetched after the tap, so they show the new choice: the view tagged 1002
        // is visible in the chosen row, the one tagged 1001 hidden in row 0.
        QVERIFY(Tag::find(help->tableViewOutlet()->cellForRowAtIndexPath({0, 2})->contentView(), 1002)
                    ->isVisible());
        QVERIFY(!Tag::find(help->tableViewOutlet()->cellForRowAtIndexPath({0, 0})->contentView(), 1001)
                     ->isVisible());
    }

    // The fee header: the amount, the arrow and taps only for titles with details, the paid tag.
    void feeHeader_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("type");
        // An empty name means no arrow, and then the tap must report nothing either.
        QTest::addColumn<QString>("arrow");
        QTest::newRow("no file") << false << "物业费" << 0 << "";
        QTest::newRow("not a key") << true << "停车费" << 0 << "";
        QTest::newRow("key") << true << "物业费" << 0 << "Public_jt";
        QTest::newRow("key, down") << true << "物业费" << 1 << "LP_paymentDetails_jiantouxia";
    }
    void feeHeader() {
        QFETCH(bool, withFile);
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(QString, arrow);
        if (withFile) {
            QFile file(QDir(DataRoot::documents()).filePath("LP_payDetailTest.plist"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The key alone makes the title one with details; its list may be empty. The file
            // object ends with this block, which flushes and closes it before the header is built.
            file.write(PropertyList::toXml(QVariantMap{{"物业费", QVariantList{}}}));
        }
        FeeList list;
        LP_sectionView header(title, Money::fromYuan(12.5), false, type, 0, 3);
        header.setDelegate(&list);
        QCOMPARE(header.moneyLable()->text(), QStringLiteral("12.50元"));
        QCOMPARE(header.titleLable()->text(), title);
        QCOMPARE(header.arrowImageName(), arrow);
        // With type 0 the arrow's place is not checked. On a screen 375 wide its left edge is at
        // 355.
        if (type) QCOMPARE(header.jianTouIm()->geometry(), QRect(Screen::width() - 20, 18, 13, 13));
        tap(header.findChild<QPushButton*>("rowButton"));
        // The tap is made in every row; 3 is the tag given as the constructor's last argument.
        QCOMPARE(list.touched, arrow.isEmpty() ? QList<int>() : QList<int>{3});
    }

    void paidChoiceHeader() {
        FeeList list;
        LP_sectionView paid(QStringLiteral("水费"), Money::fromYuan(8), true, 0, 1, 2);
        QVERIFY(paid.findChild<QWidget*>("paidTag"));
        // This header is never shown, so isVisible() would be false for any child; isHidden()
        // tells whether the button itself was hidden.
        QVERIFY(paid.chooseBtn()->isHidden());
        LP_sectionView open(QStringLiteral("电费"), Money::fromYuan(8), true, 0, 0, 4);
        open.setDelegate(&list);
        QVERIFY(!open.findChild<QWidget*>("paidTag"));
        QCOMPARE(open.titleLable()->geometry().x(), 35);
        open.show();
        tap(open.chooseBtn());
        QCOMPARE(list.selected, QList<int>{4});
    }

    // The header's two looks: the choice button's chosen and not-chosen pictures, and the black
    // text of disPlayNow (its flag is not read).
    void feeHeaderLooks() {
        LP_sectionView choice(QStringLiteral("电费"), Money::fromYuan(8), true, 0, 0, 4);
        // The third pass goes back to chosen, so the change is checked in both directions.
        for (const bool chosen : {true, false, true}) {
            choice.isChooseSection(chosen);
            QCOMPARE(choice.chooseImageName(),
                     chosen ? QStringLiteral("LP_Payment_xuanzhong") : QStringLiteral("LP_Payment_weixuan"));
            // The name alone does not prove that the button was given a picture.
            QVERIFY(!choice.chooseBtn()->icon().isNull());
        }
        LP_sectionView plain(QStringLiteral("物业费"), Money::fromYuan(8), false, 0, 0, 1);
        // Built with false as third argument, this header has no choice, so the call must leave
        // the picture name empty.
        plain.isChooseSection(true);
        QVERIFY(plain.chooseImageName().isEmpty());
        // Checked before disPlayNow, so that the black found afterwards can only come from that
        // call.
        for (QLabel* text : {plain.titleLable(), plain.moneyLable()})
            QVERIFY(text->palette().color(QPalette::WindowText) != QColor(Qt::black));
        for (const bool flag : {false, true}) {
            plain.disPlayNow(flag);
            for (QLabel* text : {plain.titleLable(), plain.moneyLable()})
                QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
    }
};

NW_TEST(HelpAboutTest)

#include "HelpAboutTest.moc"
