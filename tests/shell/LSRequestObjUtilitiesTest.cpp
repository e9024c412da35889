#include "platform/foundation/Singleton.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

// The notice board and the utilities that need no page, list or device.
class LSRequestObjUtilitiesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void startsEmptyAndKeepsWhatPagesWrite() {
        LSRequestObj* shared = LSRequestObj::defaultHelper();
        // A page that reads before anyone wrote gets nothing (no title, no type, no activity).
        QVERIFY(shared->productTypeName().isNull());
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
        QTimer::singleShot(0, writer, [writer] {
            LSRequestObj* board = LSRequestObj::defaultHelper();
            board->setProductType(QStringLiteral("0101"));
            board->setProductTypeName(QStringLiteral("生鲜"));
            board->setIsNoAnimation(true);
            board->setRemainTime(-90);
            writer->deleteLater();
        });
        QPointer<QObject> gone(writer);
        QTRY_VERIFY(gone.isNull());
        LSRequestObj* reader = LSRequestObj::defaultHelper();
        QCOMPARE(reader->productType(), QStringLiteral("0101"));
        QCOMPARE(reader->productTypeName(), QStringLiteral("生鲜"));
        QVERIFY(reader->isNoAnimation());
        QCOMPARE(reader->remainTime(), qint64(-90));

        // Kept in memory only: a later launch starts with an empty board.
        SingletonRegistry::resetAll();
        QVERIFY(LSRequestObj::defaultHelper()->productType().isNull());
        QVERIFY(LSRequestObj::defaultHelper()->productTypeName().isNull());
        QVERIFY(!LSRequestObj::defaultHelper()->isNoAnimation());
        QCOMPARE(LSRequestObj::defaultHelper()->remainTime(), qint64(0));
    }

    void imageViewIsHeldNotOwned() {
        auto* label = new QLabel;
        LSRequestObj::defaultHelper()->setImage(label);
        QCOMPARE(LSRequestObj::defaultHelper()->image(), label);
        delete label;
        QVERIFY(!LSRequestObj::defaultHelper()->image());
    }

    void getLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("two Latin letters") << QStringLiteral("ab") << 2;
        QTest::newRow("two ideographs") << QStringLiteral("中文") << 4;
        QTest::newRow("letter and full-width comma") << QStringLiteral("a，") << 3;
        QTest::newRow("Chinese punctuation") << QStringLiteral("。《》“”") << 10;
        QTest::newRow("full-width digit") << QStringLiteral("１") << 2;
        QTest::newRow("just past the full-width block") << QString(QChar(0xFFA1)) << 1;
        QTest::newRow("emoji, two UTF-16 units") << QStringLiteral("😀") << 2;
        QTest::newRow("mixed") << QStringLiteral("A1 号楼") << 7;
    }
    void getLength() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QCOMPARE(LSRequestObj::getLength(text), length);
    }

    void isChinese_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ideographs") << QStringLiteral("物业服务") << true;
        QTest::newRow("ideograph then Latin letter") << QStringLiteral("中a") << false;
        QTest::newRow("Chinese punctuation") << QStringLiteral("中，") << false;
        QTest::newRow("last common ideograph") << QString(QChar(0x9FA5)) << true;
        QTest::newRow("just past it") << QString(QChar(0x9FA6)) << false;
        QTest::newRow("space") << QStringLiteral("中 文") << false;
    }
    void isChinese() {
        QFETCH(QString, text);
        QFETCH(bool, chinese);
        QCOMPARE(LSRequestObj::isChinese(text), chinese);
    }

    void getRemainingTime_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("3661") << qint64(3661) << QStringLiteral("1时1分1秒");
        QTest::newRow("3600") << qint64(3600) << QStringLiteral("1时0分0秒");
        QTest::newRow("61") << qint64(61) << QStringLiteral("0时1分1秒");
        QTest::newRow("60") << qint64(60) << QStringLiteral("0时1分0秒");
        QTest::newRow("59") << qint64(59) << QStringLiteral("0时0分59秒");
        QTest::newRow("25 hours") << qint64(90061) << QStringLiteral("25时1分1秒");
        QTest::newRow("0") << qint64(0) << QString();
        QTest::newRow("-5") << qint64(-5) << QString();
        QTest::newRow("-3661") << qint64(-3661) << QString();
    }
    void getRemainingTime() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(LSRequestObj::defaultHelper()->getRemainingTime(seconds), text);
    }

    void exchangeSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSizeF>("expected");
        const QSize phone = Screen::kProfile375x667;
        QTest::newRow("750 x 300 on 375") << phone << QSizeF(750, 300) << QSizeF(375, 150);
        QTest::newRow("narrower picture grows") << phone << QSizeF(125, 50) << QSizeF(375, 150);
        QTest::newRow("750 x 300 on 414")
            << Screen::kProfile414x736 << QSizeF(750, 300) << QSizeF(414, 165.6);
        QTest::newRow("no height") << phone << QSizeF(750, 0) << QSizeF(375, 0);
        QTest::newRow("empty picture, no width") << phone << QSizeF(0, 300) << QSizeF(375, 0);
    }
    void exchangeSize() {
        QFETCH(QSize, screen);
        QFETCH(QSizeF, size);
        QFETCH(QSizeF, expected);
        Screen::setProfile(screen);
        Window window;
        const QSizeF result = LSRequestObj::exchangeSize(size);
        QCOMPARE(result.width(), expected.width());
        QCOMPARE(result.height(), expected.height());
    }
};

NW_TEST(LSRequestObjUtilitiesTest)
#include "LSRequestObjUtilitiesTest.moc"
