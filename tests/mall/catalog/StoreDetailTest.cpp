/*
 * Checks the merchant detail page against simulated server replies. The helper open() prepares the
 * page and pushes it, after which the reply arrives through the event loop and the page reports to
 * its block, which fills a LoadAnswer; tests wait on that counter before reading labels, pictures
 * or stars. Some tests then act on the page with simulated taps and swipes, or change the payload
 * and load again. Two of them leave the reply aside and call the address parser or the star
 * drawing directly.
 */
#include "MerchantFixture.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "net/ServerAddress.h"
#include "platform/app/Dialer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/ImageBrowser.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Tag.h"
#include "ui/C_lableHight.h"
#include "ui/Finger.h"

#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

using namespace MerchantTest;

namespace {
// Starts as though nothing had been reported. The optional keeps "no notices handed over" apart
// from a list that is present but empty.
struct LoadAnswer {
    int calls = 0;
    bool success = false;
    std::optional<QStringList> notices;
};

// A full reply that other rows alter. The closing comma in detailImg matters: three addresses each
// followed by a comma give three pictures. The notices are one text that the page splits at the
// comma into two.
QVariantMap merchantDetail() {
    return {{"detailImg", "/mall/a.png,/mall/b.png,/mall/c.png,"},
            {"categorys", QVariantList{QVariantMap{{"categoryName", "洗衣洗鞋"}},
                                       QVariantMap{{"categoryName", "皮具护理"}},
                                       QVariantMap{{"categoryName", "窗帘清洗"}}}},
            {"notices", "冬季八折,上门取送"},
            {"merchantName", "洁衣坊洗衣"},
            {"averageComment", 4.5},
            {"phone", "0571-88001101"},
            {"serviceStartTime", "08:00"},
            {"serviceEndTime", "20:00"},
            {"introduction", "专业干洗。\n上门取送。"}};
}

// The five stars as letters: F full, H half, E empty ("?" for any other picture).
QString starsOf(const CS_storeDetailViewController* page) {
    // Reads the image name kept as a property on each label, so the comparison needs no pixels. A
    // name outside the table becomes "?" and makes a mismatch visible in the failure text.
    const QHash<QString, QChar> letters{
        {"CS_storeList_fullStar", 'F'}, {"CS_storeList_halfStar", 'H'}, {"CS_storeList_emptyStar", 'E'}};
    QString shown;
    for (const QLabel* star : page->starImageViews())
        shown += letters.value(star->property("imageName").toString(), '?');
    return shown;
}
} // namespace

// The merchant tab: the reply rules, the pictures and their viewer, categories, stars, phone and
// the callback to the merchant page.
class StoreDetailTest final : public QObject {
    Q_OBJECT

    // The detail page of m1 pushed on the stack; its answers counted in `answer`.
    static CS_storeDetailViewController* open(Merchant& m, LoadAnswer& answer) {
        auto* page = qobject_cast<CS_storeDetailViewController*>(
            Storyboard::instantiate(MallCatalogScenes::kStoreDetail));
        // The store id and the block are set before the push, because the first load starts
        // without any test calling loadData().
        page->setStoreId(QStringLiteral("m1"));
        page->setBlock([&answer](bool success, const std::optional<QStringList>& notices) {
            ++answer.calls;
            answer.success = success;
            answer.notices = notices;
        });
        m.stack->push(page);
        return page;
    }

    // The detail page of m1 pushed with merchantDetail() shown; nullptr when no answer came.
    static CS_storeDetailViewController* openShown(Merchant& m, LoadAnswer& answer) {
        // The payload has to be in place before the page is opened, or the first request would be
        // answered with something else.
        m.server().setPayload(kDetail, merchantDetail());
        CS_storeDetailViewController* page = open(m, answer);
        // Runs the event loop until the first answer is counted, and gives null on timeout, so
        // callers must verify the pointer before using it.
        return QTest::qWaitFor([&answer] { return answer.calls == 1; }) ? page : nullptr;
    }

private Q_SLOTS:
    void pictureAddresses_data() {
        QTest::addColumn<QVariant>("detailImg");
        QTest::addColumn<QStringList>("paths"); // below the image server; "-" an empty slot
        QTest::newRow("two, each with its comma")
            << QVariant("/a.png,/b.png,") << QStringList{"/a.png", "/b.png"};
        // Text without any comma is taken whole, but once there is a comma only the parts closed
        // by one count, so "/a.png,/b.png" yields just the first address.
        QTest::newRow("one without a comma") << QVariant("/a.png") << QStringList{"/a.png"};
        QTest::newRow("two without the closing comma") << QVariant("/a.png,/b.png") << QStringList{"/a.png"};
        // An empty text and a value that isn't text both give one empty slot rather than an empty
        // list, so the page still has one picture position.
        QTest::newRow("empty") << QVariant("") << QStringList{"-"};
        QTest::newRow("not a text") << QVariant(5) << QStringList{"-"};
    }
    void pictureAddresses() {
        QFETCH(QVariant, detailImg);
        QFETCH(QStringList, paths);
        QStringList expected;
        // The "-" marker becomes an empty string without the image server in front; real paths get
        // the server's address as prefix.
        for (const QString& path : paths)
            expected << (path == "-" ? QString() : ServerAddress::imageServer() + path);
        QCOMPARE(CS_storeDetailViewController::pictureAddresses(detailImg), expected);
    }

    void showsTheMerchant() {
        Merchant m;
        LoadAnswer answer;
        CS_storeDetailViewController* page = openShown(m, answer);
        QVERIFY(page);
        QVERIFY(answer.success);
        // Dereferencing the optional is allowed only because success was verified just before;
        // replies() checks that the two go together.
        QCOMPARE(*answer.notices, (QStringList{"冬季八折", "上门取送"}));
        QCOMPARE(m.lastFields(kDetail), (QVariantMap{{"merchantId", "m1"}}));
        QCOMPARE(page->storeNameLabel()->text(), QStringLiteral("洁衣坊洗衣"));
        const QString categories = QStringLiteral("洗衣洗鞋,皮具护理,窗帘清洗");
        QCOMPARE(page->categoryArr(), categories.split(','));
        QCOMPARE(page->serviceTypeLabel()->text(), categories);
        // The height follows the text: its height in 13 point type within 260 by 200, plus 12,
        // rounded up after the addition.
        QCOMPARE(
            page->typeViewHeight(),
            int(std::ceil(
                C_lableHight::textHightWithFont(Font::systemFontOfSize(13), categories, {260, 200}) + 12)));
        QCOMPARE(page->phoneLabel()->text(), QStringLiteral("0571-88001101"));
        QCOMPARE(page->makeTimeLable()->text(), QStringLiteral("08:00-20:00"));
        // The label holds rich text, so it is parsed back into a document to compare the words and
        // the line height separately from the markup.
        QTextDocument introduction;
        introduction.setHtml(page->storeNoticeLabel()->text());
        QCOMPARE(introduction.toPlainText(), QStringLiteral("专业干洗。\n上门取送。"));
        QCOMPARE(introduction.begin().blockFormat().lineHeight(), 11.0);
        QCOMPARE(page->padgeControll()->numberOfPages(), 3);
        // Each picture takes one page of 375, so three make a strip 1125 wide.
        QCOMPARE(page->storeImageVIew()->contentSize(), QSizeF(375 * 3, page->storeImageVIew()->height()));
        // A rating of 4.5 leaves four full stars and makes the fifth, at index 4, the half one.
        QCOMPARE(page->starImageViews().at(4)->property("imageName").toString(),
                 QStringLiteral("CS_storeList_halfStar"));
        Finger::tap(page->phoneButton());
        QCOMPARE(Dialer::shared()->lastNumber(), QStringLiteral("0571-88001101"));
    }

    // Swiped to the third picture, the indicator shows it and a tap opens it full-screen; a swipe
    // in the viewer brings the strip and the indicator along.
    void thirdPictureAndTheViewer() {
        Merchant m;
        LoadAnswer answer;
        CS_storeDetailViewController* page = openShown(m, answer);
        QVERIFY(page);
        ScrollView* strip = page->storeImageVIew();
        // One swipe moves one page, and the loop waits for the indicator after each, so the second
        // swipe doesn't start while the strip is still settling.
        for (int i = 1; i <= 2; ++i) {
            Finger::drag(strip, QPoint(300, 90), QPoint(-200, 0));
            QTRY_COMPARE(page->padgeControll()->currentPage(), i);
        }
        // The third picture begins at 2 * 375 = 750.
        QCOMPARE(strip->contentOffset(), QPointF(750, 0));
        QList<QLabel*> pictures = strip->contentView()->findChildren<QLabel*>("storePicture");
        QCOMPARE(pictures.size(), 3);
        QCOMPARE(Tag::of(pictures.at(2)), 102);
        Finger::tap(pictures.at(2));
        // The viewer is looked for in the window, not in the page, since it opens over the full
        // screen.
        QTRY_VERIFY(m.stack->window->findChild<ImageBrowser*>());
        ImageBrowser* browser = m.stack->window->findChild<ImageBrowser*>();
        QCOMPARE(browser->currentIndex(), 2);
        QCOMPARE(browser->imageViews().size(), 3);
        // Dragging to the right goes back one picture, from index 2 to 1, and the strip behind
        // must follow to 375.
        Finger::drag(browser->strip(), QPoint(100, 300), QPoint(200, 0));
        QTRY_COMPARE(page->padgeControll()->currentPage(), 1);
        QCOMPARE(strip->contentOffset(), QPointF(375, 0));
    }

    // Loaded again (the merchant tab opened while the first load was under way), the page shows
    // what the last reply holds: its pictures, categories and stars, none of the first reply's.
    void loadedAgain_data() {
        QTest::addColumn<QVariantMap>("second");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("categories");
        QTest::addColumn<QString>("stars"); // F full, H half, E empty
        QTest::newRow("the same merchant") << merchantDetail() << 3 << "洗衣洗鞋,皮具护理,窗帘清洗"
                                           << "FFFFH";
        QVariantMap changed = merchantDetail();
        // A single address without a comma, so the three old pictures must shrink to one.
        changed.insert("detailImg", "/mall/d.png");
        // A null in place of the list, which the page has to treat as having no categories.
        changed.insert("categorys", QVariant::fromValue(nullptr));
        // Stars three and four were full under the first rating of 4.5, so FHEEE can only come out
        // if loading again resets the stars that drawing leaves alone.
        changed.insert("averageComment", 1.5);
        QTest::newRow("the merchant changed")
            << changed << 1 << CS_storeDetailViewController::kNoCategory << "FHEEE";
    }
    void loadedAgain() {
        QFETCH(QVariantMap, second);
        QFETCH(int, pictures);
        QFETCH(QString, categories);
        QFETCH(QString, stars);
        Merchant m;
        LoadAnswer answer;
        CS_storeDetailViewController* page = openShown(m, answer);
        QVERIFY(page);
        ScrollView* strip = page->storeImageVIew();
        // Moves off the first picture before the second load; otherwise the later checks for page
        // 0 and offset 0 would hold without any reset.
        Finger::drag(strip, QPoint(300, 90), QPoint(-200, 0));
        QTRY_COMPARE(page->padgeControll()->currentPage(), 1);

        m.server().setPayload(kDetail, second);
        page->loadData();
        // The counter is cumulative: one for the load that openShown() waited for, one for this
        // load.
        QTRY_COMPARE(answer.calls, 2);
        QVERIFY(answer.success);
        QCOMPARE(page->imageArr().size(), pictures);
        QCOMPARE(strip->contentView()->findChildren<QLabel*>("storePicture").size(), pictures);
        QCOMPARE(page->padgeControll()->numberOfPages(), pictures);
        QCOMPARE(page->padgeControll()->currentPage(), 0);
        QCOMPARE(strip->contentOffset(), QPointF(0, 0));
        QCOMPARE(strip->contentSize().width(), 375.0 * pictures);
        QCOMPARE(page->serviceTypeLabel()->text(), categories);
        // The categories of the merchant shown now, none of the last one's.
        QCOMPARE(page->categoryArr(), categories == CS_storeDetailViewController::kNoCategory
                                          ? QStringList()
                                          : categories.split(','));
        // Without categories the height is the fixed constant instead of one measured from the
        // text.
        if (categories == CS_storeDetailViewController::kNoCategory)
            QCOMPARE(page->typeViewHeight(), CS_storeDetailViewController::kTypeViewHeight);
        QCOMPARE(starsOf(page), stars);
    }

    void stars_data() {
        QTest::addColumn<double>("rating");
        QTest::addColumn<QString>("stars"); // F full, H half, E empty; untouched stars stay full
        // Drawing fills the whole stars and then sets at most the next one: 3.5 makes the fourth
        // half, 3.2 makes it empty, and both leave the fifth as it was. A whole rating such as 1
        // touches nothing beyond its own stars.
        QTest::newRow("0 changes none") << 0.0 << "FFFFF";
        QTest::newRow("0.3") << 0.3 << "EFFFF";
        QTest::newRow("0.5") << 0.5 << "HFFFF";
        QTest::newRow("1") << 1.0 << "FFFFF";
        QTest::newRow("3.2") << 3.2 << "FFFEF";
        QTest::newRow("3.5") << 3.5 << "FFFHF";
        QTest::newRow("4.5") << 4.5 << "FFFFH";
        QTest::newRow("5") << 5.0 << "FFFFF";
    }
    void stars() {
        QFETCH(double, rating);
        QFETCH(QString, stars);
        Merchant m;
        LoadAnswer answer;
        CS_storeDetailViewController* page = open(m, answer);
        // Drawing five first puts the stars in a known full state, so a star that the second call
        // doesn't touch shows as F.
        page->drawCommentStare(5);
        page->drawCommentStare(rating);
        QCOMPARE(starsOf(page), stars);
    }

    void replies_data() {
        QTest::addColumn<QString>("reply"); // "300", "drop", "list", "bare"
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("notices"); // empty: none handed over
        QTest::newRow("refused") << "300" << 1 << false << QStringList();
        QTest::newRow("dropped") << "drop" << 1 << false << QStringList();
        // A list where a dictionary is expected never reaches the block, so its zero calls and
        // false success are simply the defaults of LoadAnswer.
        QTest::newRow("data not a dictionary") << "list" << 0 << false << QStringList();
        // A merchant without notices still counts as a success and hands over one empty notice,
        // not an empty list.
        QTest::newRow("bare merchant") << "bare" << 1 << true << QStringList{""};
    }
    void replies() {
        QFETCH(QString, reply);
        QFETCH(int, calls);
        QFETCH(bool, success);
        QFETCH(QStringList, notices);
        Merchant m;
        if (reply == "300") m.server().setMessage(kDetail, 300, "no");
        if (reply == "drop") m.server().setReply(kDetail, SimResponse::drop());
        if (reply == "list") m.server().setPayload(kDetail, QVariantList{1});
        if (reply == "bare")
            m.server().setPayload(kDetail, QVariantMap{{"categorys", QVariant::fromValue(nullptr)}});
        LoadAnswer answer;
        CS_storeDetailViewController* page = open(m, answer);
        if (calls) {
            QTRY_COMPARE(answer.calls, calls);
        } else {
            // Waiting for this message proves the reply was handled; checking for zero calls
            // straight away would pass before it had even arrived.
            QTRY_VERIFY(m.hud->statuses.contains("业务更新中"));
            QCOMPARE(answer.calls, 0);
        }
        // Whatever the outcome, the loading message must not stay up.
        QTRY_VERIFY(ProgressHUD::status() != QStringLiteral("请稍后..."));
        QCOMPARE(answer.success, success);
        QCOMPARE(answer.notices.value_or(QStringList()), notices);
        // The line above reads a missing list as an empty one, so presence is checked separately:
        // notices come with success and only then.
        QCOMPARE(answer.notices.has_value(), success);
        if (reply != "bare") {
            QVERIFY(page->imageArr().isEmpty());
            return;
        }
        QCOMPARE(page->serviceTypeLabel()->text(), CS_storeDetailViewController::kNoCategory);
        QCOMPARE(page->typeViewHeight(), CS_storeDetailViewController::kTypeViewHeight);
        // A missing detailImg gives the one empty slot described for pictureAddresses(), hence one
        // page.
        QCOMPARE(page->padgeControll()->numberOfPages(), 1);
        // Only the separator between the two missing times remains.
        QCOMPARE(page->makeTimeLable()->text(), QStringLiteral("-"));
        // No phone: no call.
        const qsizetype dialed = Dialer::shared()->dialedNumbers().size();
        Finger::tap(page->phoneButton());
        QCOMPARE(Dialer::shared()->dialedNumbers().size(), dialed);
    }
};

NW_TEST(StoreDetailTest)
#include "StoreDetailTest.moc"
