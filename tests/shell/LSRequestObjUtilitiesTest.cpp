/*
 * Checks the shared LSRequestObj as a board that pages use to pass values on, then its small
 * helpers, which turn an input into a result. The board tests write through one defaultHelper()
 * call and read through a later one, so the values have to live in the shared object and not in
 * the page that wrote them. The helper tests take input and expected output from their _data
 * partners, covering nulls in parsed JSON, text width, ideographs, countdown text and picture
 * size. init() resets the state before each function and each data row.
 */
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

using TestSupport::json;

// The notice board and the utilities that need no page, list or device.
class LSRequestObjUtilitiesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void startsEmptyAndKeepsWhatPagesWrite() {
        LSRequestObj* shared = LSRequestObj::defaultHelper();
        // A page that reads before anyone wrote gets nothing (no title, no type, no activity).
        QVERIFY(shared->productTypeName().isNull());
        // The texts start out null and not merely empty, which isNull() tells apart.
        QVERIFY(shared->productType().isNull());
        QVERIFY(shared->activitiesId().isNull());
        QVERIFY(!shared->image());
        QVERIFY(shared->imagesArray().isEmpty());
        QCOMPARE(shared->remainTime(), qint64(0));
        QVERIFY(!shared->isToRootViewController());
        QVERIFY(!shared->isNoAnimation());

        // A page writes the board and goes; the next page, made once the event loop has run,
        // reads what it wrote.
        auto* writer = new QObject;
        // The writer is also the timer's context object: the lambda runs only if the writer still
        // exists when the event loop gets to it. The zero delay puts the writing off until the
        // loop runs, as happens when one page closes before another is made.
        QTimer::singleShot(0, writer, [writer] {
            LSRequestObj* board = LSRequestObj::defaultHelper();
            board->setProductType(QStringLiteral("0101"));
            board->setProductTypeName(QStringLiteral("生鲜"));
            board->setIsNoAnimation(true);
            board->setRemainTime(-90);
            // Deletion is deferred, so the lambda finishes before its writer goes.
            writer->deleteLater();
        });
        // QPointer turns null when its object is destroyed. The polling on the next line also runs
        // the event loop, without which neither the timer nor the deferred deletion would happen.
        // Once it passes, the board has been written and the writer is gone.
        QPointer<QObject> gone(writer);
        QTRY_VERIFY(gone.isNull());
        LSRequestObj* reader = LSRequestObj::defaultHelper();
        QCOMPARE(reader->productType(), QStringLiteral("0101"));
        QCOMPARE(reader->productTypeName(), QStringLiteral("生鲜"));
        QVERIFY(reader->isNoAnimation());
        // A negative time is kept as written and not raised to 0.
        QCOMPARE(reader->remainTime(), qint64(-90));

        // Kept in memory only: a later launch starts with an empty board.
        SingletonRegistry::resetAll();
        // The board is fetched again for each check, since shared and reader were obtained before
        // the reset and say nothing about the object a new launch would get.
        QVERIFY(LSRequestObj::defaultHelper()->productType().isNull());
        QVERIFY(LSRequestObj::defaultHelper()->productTypeName().isNull());
        QVERIFY(!LSRequestObj::defaultHelper()->isNoAnimation());
        QCOMPARE(LSRequestObj::defaultHelper()->remainTime(), qint64(0));
    }

    // Every value of the board: empty at first, then what was written; a record of its own (a
    // service record) shares none of them.
    void everyValueIsKeptAsWritten() {
        using B = LSRequestObj;
        using V = QVariant;
        // One row per value, with its accessors as plain function pointers. The lambdas in the
        // table convert to these only because they capture nothing; a row that needs a capture
        // would not compile. QVariant lets texts, flags, numbers, maps and lists go through the
        // same loops, and the name is printed when a check fails.
        struct Value {
            const char* name;
            void (*set)(B*, const V&);
            V (*get)(const B*);
            V written;
        };
        // Each text row writes its own name with "-1" added, so no two texts are alike and a
        // setter that stores into another text's field is caught. A new row needs a written value
        // that differs from the initial one, because the last loop expects an untouched record not
        // to equal it: false for a flag or 0 for a number would fail there.
        const QList<Value> values{
            {"serverId", [](B* o, const V& v) { o->setServerId(v.toString()); },
             [](const B* o) { return V(o->serverId()); }, V(QStringLiteral("serverId-1"))},
            {"serarea", [](B* o, const V& v) { o->setSerarea(v.toString()); },
             [](const B* o) { return V(o->serarea()); }, V(QStringLiteral("serarea-1"))},
            {"serverName", [](B* o, const V& v) { o->setServerName(v.toString()); },
             [](const B* o) { return V(o->serverName()); }, V(QStringLiteral("serverName-1"))},
            {"serverType", [](B* o, const V& v) { o->setServerType(v.toString()); },
             [](const B* o) { return V(o->serverType()); }, V(QStringLiteral("serverType-1"))},
            {"type", [](B* o, const V& v) { o->setType(v.toString()); },
             [](const B* o) { return V(o->type()); }, V(QStringLiteral("type-1"))},
            {"titleName", [](B* o, const V& v) { o->setTitleName(v.toString()); },
             [](const B* o) { return V(o->titleName()); }, V(QStringLiteral("titleName-1"))},
            {"activitiesId", [](B* o, const V& v) { o->setActivitiesId(v.toString()); },
             [](const B* o) { return V(o->activitiesId()); }, V(QStringLiteral("activitiesId-1"))},
            {"stringID", [](B* o, const V& v) { o->setStringID(v.toString()); },
             [](const B* o) { return V(o->stringID()); }, V(QStringLiteral("stringID-1"))},
            {"stringName", [](B* o, const V& v) { o->setStringName(v.toString()); },
             [](const B* o) { return V(o->stringName()); }, V(QStringLiteral("stringName-1"))},
            {"more", [](B* o, const V& v) { o->setMore(v.toString()); },
             [](const B* o) { return V(o->more()); }, V(QStringLiteral("more-1"))},
            {"orderType", [](B* o, const V& v) { o->setOrderType(v.toString()); },
             [](const B* o) { return V(o->orderType()); }, V(QStringLiteral("orderType-1"))},
            {"shopImages", [](B* o, const V& v) { o->setShopImages(v.toString()); },
             [](const B* o) { return V(o->shopImages()); }, V(QStringLiteral("shopImages-1"))},
            {"shopName", [](B* o, const V& v) { o->setShopName(v.toString()); },
             [](const B* o) { return V(o->shopName()); }, V(QStringLiteral("shopName-1"))},
            {"shopID", [](B* o, const V& v) { o->setShopID(v.toString()); },
             [](const B* o) { return V(o->shopID()); }, V(QStringLiteral("shopID-1"))},
            {"shopUrl", [](B* o, const V& v) { o->setShopUrl(v.toString()); },
             [](const B* o) { return V(o->shopUrl()); }, V(QStringLiteral("shopUrl-1"))},
            {"shopGoAddress", [](B* o, const V& v) { o->setShopGoAddress(v.toString()); },
             [](const B* o) { return V(o->shopGoAddress()); }, V(QStringLiteral("shopGoAddress-1"))},
            {"shopCount", [](B* o, const V& v) { o->setShopCount(v.toString()); },
             [](const B* o) { return V(o->shopCount()); }, V(QStringLiteral("shopCount-1"))},
            {"money", [](B* o, const V& v) { o->setMoney(v.toString()); },
             [](const B* o) { return V(o->money()); }, V(QStringLiteral("money-1"))},
            {"serviceAddress", [](B* o, const V& v) { o->setServiceAddress(v.toString()); },
             [](const B* o) { return V(o->serviceAddress()); }, V(QStringLiteral("serviceAddress-1"))},
            {"ented", [](B* o, const V& v) { o->setEnted(v.toString()); },
             [](const B* o) { return V(o->ented()); }, V(QStringLiteral("ented-1"))},
            {"notiTitle", [](B* o, const V& v) { o->setNotiTitle(v.toString()); },
             [](const B* o) { return V(o->notiTitle()); }, V(QStringLiteral("notiTitle-1"))},
            {"orderId", [](B* o, const V& v) { o->setOrderId(v.toString()); },
             [](const B* o) { return V(o->orderId()); }, V(QStringLiteral("orderId-1"))},
            {"isBootDefault", [](B* o, const V& v) { o->setIsBootDefault(v.toString()); },
             [](const B* o) { return V(o->isBootDefault()); }, V(QStringLiteral("isBootDefault-1"))},
            {"productType", [](B* o, const V& v) { o->setProductType(v.toString()); },
             [](const B* o) { return V(o->productType()); }, V(QStringLiteral("productType-1"))},
            {"productTypeName", [](B* o, const V& v) { o->setProductTypeName(v.toString()); },
             [](const B* o) { return V(o->productTypeName()); }, V(QStringLiteral("productTypeName-1"))},
            {"shopCategory", [](B* o, const V& v) { o->setShopCategory(v.toString()); },
             [](const B* o) { return V(o->shopCategory()); }, V(QStringLiteral("shopCategory-1"))},
            {"isOrderGoing", [](B* o, const V& v) { o->setIsOrderGoing(v.toString()); },
             [](const B* o) { return V(o->isOrderGoing()); }, V(QStringLiteral("isOrderGoing-1"))},
            {"stringWithAddProperty", [](B* o, const V& v) { o->setStringWithAddProperty(v.toString()); },
             [](const B* o) { return V(o->stringWithAddProperty()); },
             V(QStringLiteral("stringWithAddProperty-1"))},
            {"LifeMemberCommunityId", [](B* o, const V& v) { o->setLifeMemberCommunityId(v.toString()); },
             [](const B* o) { return V(o->LifeMemberCommunityId()); },
             V(QStringLiteral("LifeMemberCommunityId-1"))},
            {"commentCount", [](B* o, const V& v) { o->setCommentCount(v); },
             [](const B* o) { return o->commentCount(); }, V(12)},
            {"nnn", [](B* o, const V& v) { o->setNnn(v); }, [](const B* o) { return o->nnn(); }, V(3.5)},
            {"isToRootViewController", [](B* o, const V& v) { o->setIsToRootViewController(v.toBool()); },
             [](const B* o) { return V(o->isToRootViewController()); }, V(true)},
            {"isBackButton", [](B* o, const V& v) { o->setIsBackButton(v.toBool()); },
             [](const B* o) { return V(o->isBackButton()); }, V(true)},
            {"isNoAnimation", [](B* o, const V& v) { o->setIsNoAnimation(v.toBool()); },
             [](const B* o) { return V(o->isNoAnimation()); }, V(true)},
            {"remainTime", [](B* o, const V& v) { o->setRemainTime(v.toLongLong()); },
             [](const B* o) { return V(o->remainTime()); }, V(qint64(-90))},
            {"addressDic", [](B* o, const V& v) { o->setAddressDic(v.toMap()); },
             [](const B* o) { return V(o->addressDic()); }, V(QVariantMap{{"des", "一期"}})},
            {"imagesArray", [](B* o, const V& v) { o->setImagesArray(v.toList()); },
             [](const B* o) { return V(o->imagesArray()); }, V(QVariantList{"a.png", "b.png"})},
        };
        // Guards against a row dropped by accident. A value added to the board needs a row above
        // and a higher count here.
        QCOMPARE(values.size(), 37); // with the image view (below), the board's 38 values
        LSRequestObj* board = LSRequestObj::defaultHelper();
        // One starting value for each kind in the table. The invalid V() serves commentCount and
        // nnn, whose getters hand out a QVariant directly.
        const QList<V> empties{V(QString()),     V(), V(false), V(qint64(0)), V(QVariantMap()),
                               V(QVariantList())};
        // Has to come before the loop that writes, while the board is still untouched.
        for (const Value& value : values)
            QVERIFY2(empties.contains(value.get(board)), value.name);
        // The whole board is written before anything is read back. Checking each value straight
        // after setting it would miss a later setter that overwrites an earlier value.
        for (const Value& value : values)
            value.set(board, value.written);
        // A separate object, made after the shared board was filled. If a value were kept in
        // static storage instead of in the object, the record would show it too.
        LSRequestObj record;
        for (const Value& value : values) {
            QVERIFY2(value.get(LSRequestObj::defaultHelper()) == value.written, value.name);
            QVERIFY2(value.get(&record) != value.written, value.name);
        }
    }

    // The board refers to the label without keeping it alive. The test deletes the label itself,
    // and the getter must then answer null and not return a pointer to a destroyed widget.
    void imageViewIsHeldNotOwned() {
        auto* label = new QLabel;
        LSRequestObj::defaultHelper()->setImage(label);
        QCOMPARE(LSRequestObj::defaultHelper()->image(), label);
        delete label;
        QVERIFY(!LSRequestObj::defaultHelper()->image());
    }

    // Only an array is processed; a dictionary, a text or a missing value gives an invalid
    // QVariant. Within the array, a null that is a direct value of a dictionary element becomes an
    // empty text.
    void removeEmptys_data() {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");
        // Only "a" changes. The null inside the list of "c" and the one inside the dictionary of
        // "d" lie one level deeper and stay, and 0 isn't taken for a null.
        QTest::newRow("nulls of the first level only")
            << json(R"([{"a":null,"b":"x"},{"c":[null]},{"d":{"e":null},"f":0}])")
            << json(R"([{"a":"","b":"x"},{"c":[null]},{"d":{"e":null},"f":0}])");
        QTest::newRow("empty array") << json("[]") << QVariant(QVariantList());
        // A null that is itself an element of the array stays null, as does one in a nested array.
        QTest::newRow("elements that are no dictionaries stay")
            << json(R"(["x",null,3,[null]])") << json(R"(["x",null,3,[null]])");
        QTest::newRow("dictionary") << json(R"({"a":null})") << QVariant();
        // The text looks like an empty JSON array but isn't parsed.
        QTest::newRow("text") << QVariant(QStringLiteral("[]")) << QVariant();
        QTest::newRow("missing") << QVariant() << QVariant();
    }
    void removeEmptys() {
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        const QVariant result = LSRequestObj::removeEmptys(input);
        // Validity is compared first, so a row that expects no result can stop here, and the other
        // rows go on to compare content.
        QCOMPARE(result.isValid(), expected.isValid());
        if (!expected.isValid()) return;
        QCOMPARE(Foundation::describe(result), Foundation::describe(expected));
        QCOMPARE(result, expected);
    }

    // The length is a display width counted over UTF-16 units: ideographs, Chinese punctuation and
    // full-width forms count 2, others 1. For "A1 号楼" that makes 1 + 1 + 1 for the letter, digit
    // and space, and 2 + 2 for the ideographs, 7 in all.
    void getLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("two Latin letters") << QStringLiteral("ab") << 2;
        QTest::newRow("two ideographs") << QStringLiteral("中文") << 4;
        QTest::newRow("letter and full-width comma") << QStringLiteral("a，") << 3;
        // Five marks of 2 each. The curly quotes count as wide too, although they lie outside the
        // CJK punctuation block.
        QTest::newRow("Chinese punctuation") << QStringLiteral("。《》“”") << 10;
        QTest::newRow("full-width digit") << QStringLiteral("１") << 2;
        // U+FFA1 is a half-width form, so the wide range must end before it.
        QTest::newRow("just past the full-width block") << QString(QChar(0xFFA1)) << 1;
        // The emoji gets its 2 from two surrogate units of 1 each, not from being treated as a
        // wide character.
        QTest::newRow("emoji, two UTF-16 units") << QStringLiteral("😀") << 2;
        QTest::newRow("mixed") << QStringLiteral("A1 号楼") << 7;
    }
    void getLength() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(LSRequestObj::getLength(text), length);
    }

    // True when no character lies outside the common ideographs, so one Latin letter, space or
    // punctuation mark makes the whole text false. The full-width comma that getLength() counts as
    // wide isn't Chinese here.
    void isChinese_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chinese");
        // With no characters there is none to object to, so empty text passes. A caller that needs
        // some input has to check for emptiness itself.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ideographs") << QStringLiteral("物业服务") << true;
        QTest::newRow("ideograph then Latin letter") << QStringLiteral("中a") << false;
        QTest::newRow("Chinese punctuation") << QStringLiteral("中，") << false;
        // This row and the next pin the upper end of the range: U+9FA5 is still inside, U+9FA6 is
        // outside.
        QTest::newRow("last common ideograph") << QString(QChar(0x9FA5)) << true;
        QTest::newRow("just past it") << QString(QChar(0x9FA6)) << false;
        QTest::newRow("space") << QStringLiteral("中 文") << false;
    }
    void isChinese() {
        QFETCH(QString, text);
        QFETCH(bool, chinese);
        QCOMPARE(LSRequestObj::isChinese(text), chinese);
    }

    // Splits the seconds into hours, minutes and seconds: 3661 is 1 x 3600 + 1 x 60 + 1. Parts
    // that are zero are still written out, and the numbers aren't padded.
    void getRemainingTime_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("3661") << qint64(3661) << QStringLiteral("1时1分1秒");
        QTest::newRow("3600") << qint64(3600) << QStringLiteral("1时0分0秒");
        QTest::newRow("61") << qint64(61) << QStringLiteral("0时1分1秒");
        QTest::newRow("60") << qint64(60) << QStringLiteral("0时1分0秒");
        QTest::newRow("59") << qint64(59) << QStringLiteral("0时0分59秒");
        // Hours aren't carried into days: 90061 is 25 x 3600 + 61, so it reads 25 hours, 1 minute
        // and 1 second.
        QTest::newRow("25 hours") << qint64(90061) << QStringLiteral("25时1分1秒");
        // Once the time is up there is no text at all, neither a row of zeros nor a negative time.
        // QString compares null and empty as equal, so either one satisfies these rows.
        QTest::newRow("0") << qint64(0) << QString();
        QTest::newRow("-5") << qint64(-5) << QString();
        QTest::newRow("-3661") << qint64(-3661) << QString();
    }
    void getRemainingTime() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(LSRequestObj::defaultHelper()->getRemainingTime(seconds), text);
    }

    // The picture is fitted to the screen's width and keeps its proportions: the height becomes
    // height x screen width / picture width. For 750 x 300 on a screen 375 wide this is 300 x 375
    // / 750 = 150. The same rule enlarges a narrower picture: 125 x 50 gives 50 x 375 / 125 = 150.
    void exchangeSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSizeF>("expected");
        const QSize phone = Screen::kProfile375x667;
        QTest::newRow("750 x 300 on 375") << phone << QSizeF(750, 300) << QSizeF(375, 150);
        QTest::newRow("narrower picture grows") << phone << QSizeF(125, 50) << QSizeF(375, 150);
        // The result is not rounded to whole units: 300 x 414 / 750 = 165.6.
        QTest::newRow("750 x 300 on 414")
            << Screen::kProfile414x736 << QSizeF(750, 300) << QSizeF(414, 165.6);
        QTest::newRow("no height") << phone << QSizeF(750, 0) << QSizeF(375, 0);
        // A width of 0 would mean dividing by zero; the result is the full screen width with
        // height 0.
        QTest::newRow("empty picture, no width") << phone << QSizeF(0, 300) << QSizeF(375, 0);
    }
    void exchangeSize() {
        QFETCH(QSize, screen);
        QFETCH(QSizeF, size);
        QFETCH(QSizeF, expected);
        // The profile is chosen before the window is made and before the size is asked for, so the
        // result follows the row's screen.
        Screen::setProfile(screen);
        Window window;
        const QSizeF result = LSRequestObj::exchangeSize(size);
        // Width and height are compared as separate floating-point numbers, for which QCOMPARE
        // allows a tiny relative difference. That lets 165.6 match despite rounding in the
        // division.
        QCOMPARE(result.width(), expected.width());
        QCOMPARE(result.height(), expected.height());
    }
};

// As the class carries Q_OBJECT and is defined in this source file, its generated .moc code has to
// be included here.
NW_TEST(LSRequestObjUtilitiesTest)
#include "LSRequestObjUtilitiesTest.moc"
