/*
 * Exercises EntityClass: its record values, hex colour parsing, files in Documents, network state,
 * date texts and web addresses. QTest runs init before each test function and each data row, so a
 * case starts from fresh state, and a function whose name ends in _data supplies the rows for the
 * one it is named after. The kill test spans two processes: it starts killedDuringWriteFile as a
 * child, the child dies by SIGKILL, and the parent then reads what is left of the file. Both sides
 * use the constants below, so they agree on the file name, the old text and the length of the new
 * one.
 */
#include "ui/EntityClass.h"
#include "net/EndpointTable.h"
#include "platform/foundation/DataRoot.h"
#include "platform/net/Reachability.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {
const QString kKillFile = QStringLiteral("messages.txt");
const QString kKillBefore = QStringLiteral("the content of before");
// 33,554,432 characters, which as ASCII letters make 32 MiB of UTF-8. The size keeps the write
// going long enough for the polling thread to notice it; with a short text the write would usually
// end first.
const qsizetype kKillTextSize = 32 * 1024 * 1024;
} // namespace

namespace {
// Whether a write of the file is under way: the file is gone, or the process holds a file in
// Documents open that is not the file itself (the new content's temporary file, named or not).
bool writeUnderWay(const QString& documents) {
    const QString path = documents + QLatin1Char('/') + kKillFile;
    // A replacement that removes the old file before the new one is in place shows up here as a
    // gap, and that is the worst moment for a kill.
    if (!QFileInfo::exists(path)) return true;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // QDir::System matters: without it, links whose target does not exist are left out, and an
    // unnamed or deleted temporary file has just such a link in /proc.
    for (const QString& fd : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length =
            ::readlink(descriptors.filePath(fd).toLocal8Bit().constData(), target, sizeof target);
        // A descriptor can be closed between the listing and this call, in which case readlink
        // returns -1 and the entry is skipped.
        if (length <= 0) continue;
        // readlink adds no terminating zero, so the length has to be passed on.
        const QString opened = QString::fromLocal8Bit(target, length);
        // The slash after the folder keeps a sibling such as "Documents2" from matching.
        if (opened.startsWith(documents + QLatin1Char('/')) && opened != path) return true;
    }
    return false;
}
} // namespace

// Writes the file once, then replaces it with a long text and is killed (SIGKILL) in the middle
// of that write.
NW_TEST_CHILD(killedDuringWriteFile) {
    EntityClass::writeFile(kKillBefore, kKillFile);
    // Links in /proc hold resolved paths, so the prefix must be resolved too. canonicalPath gives
    // an empty string for a folder that does not exist, hence its place after the first write.
    const QString documents = QDir(DataRoot::documents()).canonicalPath();
    // The thread starts once the first write is over, so that write cannot trigger the kill. It
    // captures the path by value because it is detached and shares no lifetime with this function.
    std::thread killer([documents] {
        while (!writeUnderWay(documents))
            std::this_thread::yield();
        ::kill(::getpid(), SIGKILL);
    });
    // Destroying a std::thread that is still joinable calls std::terminate, which would end the
    // child with a different signal.
    killer.detach();
    EntityClass::writeFile(QString(kKillTextSize, QLatin1Char('n')), kKillFile);
    ::kill(::getpid(), SIGKILL); // the write ended first: the file is whole all the same
}

class EntityClassTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // The record's two plain values: empty when made, then what was set.
    void recordHoldsWhatIsSet() {
        EntityClass record;
        QVERIFY(record.Account().isEmpty());
        QVERIFY(!record.tabBarFlag());
        record.setAccount(QStringLiteral("13800000001"));
        record.setTabBarFlag(true);
        QCOMPARE(record.Account(), QStringLiteral("13800000001"));
        QVERIFY(record.tabBarFlag());
        record.setTabBarFlag(false);
        QVERIFY(!record.tabBarFlag());
    }

    // Surrounding white space is ignored and one leading # is optional; what remains must be
    // exactly six hex digits, or the result is white. "#000" shows that the short form is not
    // expanded: it gives white, not black.
    void colorFromHexString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        const QColor color(0x1A, 0x2B, 0xFC);
        const QColor white(Qt::white);
        QTest::newRow("with #") << QStringLiteral("#1A2BFC") << color;
        QTest::newRow("without #") << QStringLiteral("1A2BFC") << color;
        QTest::newRow("lower case") << QStringLiteral("#1a2bfc") << color;
        QTest::newRow("surrounding space and newline") << QStringLiteral("  #1a2bFc\n") << color;
        QTest::newRow("black") << QStringLiteral("#000000") << QColor(Qt::black);
        QTest::newRow("three digits") << QStringLiteral("#FFF") << white;
        QTest::newRow("three digits, dark") << QStringLiteral("#000") << white;
        QTest::newRow("0x prefix") << QStringLiteral("0x1A2BFC") << white;
        QTest::newRow("two #") << QStringLiteral("##1A2BFC") << white;
        QTest::newRow("seven digits") << QStringLiteral("#1A2BFC0") << white;
        QTest::newRow("not hex") << QStringLiteral("#1A2BFG") << white;
        // U+FF10 is a full-width zero: Unicode counts it as a decimal digit, but it is not an
        // ASCII hex digit.
        QTest::newRow("full-width digit") << QStringLiteral("#1A2BF\uFF10") << white;
        // Read as a number in base 16, the pair "+A" would pass as 10, so a check on the
        // conversion alone would let this text through.
        QTest::newRow("sign inside") << QStringLiteral("#+A2BFC") << white;
        QTest::newRow("empty") << QStringLiteral("") << white;
    }
    void colorFromHexString() {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = EntityClass::colorFromHexString(text);
        QCOMPARE(color.rgba(), expected.rgba());
    }

    void fileRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("hello");
        QTest::newRow("Chinese, several lines") << QStringLiteral("你好\n第二行\n");
        QTest::newRow("empty") << QStringLiteral("");
    }
    void fileRoundTrip() {
        QFETCH(QString, text);
        const QString name = QStringLiteral("messages.txt");
        // The first text has 46 characters and "hello" has 5, so a write that did not drop the old
        // content would leave a tail behind.
        EntityClass::writeFile(QStringLiteral("an earlier and much longer content of the file"), name);
        EntityClass::writeFile(text, name);

        const QDir documents(TestSupport::dataRoot() + QStringLiteral("/Documents"));
        QFile file(documents.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text.toUtf8());
        // Hidden files are listed too, so a temporary file left over from either write would fail
        // the comparison.
        QCOMPARE(documents.entryList(QDir::Files | QDir::Hidden), QStringList{name});

        const QString read = EntityClass::readFile(name);
        // QCOMPARE treats a null and an empty QString as equal. This separate check keeps an
        // existing empty file distinct from a missing one, for which readFile gives null.
        QVERIFY(!read.isNull());
        QCOMPARE(read, text);
    }

    // A kill in the middle of a write leaves a whole file: the one of before (or, had the write
    // ended, the new one), never none and never a part.
    void killDuringWriteFileLeavesAWholeFile() {
        const TestSupport::ChildResult child =
            TestSupport::runChild("killedDuringWriteFile", TestSupport::dataRoot());
        QVERIFY(child.started && child.finished);
        // The child ends by SIGKILL on both of its paths, so a normal exit means that it never got
        // to the end of its scenario.
        QVERIFY2(child.crashed, child.output.constData());
        const QString read = EntityClass::readFile(kKillFile);
        QVERIFY2(!read.isNull(), "the file is gone");
        // Both outcomes are valid because the signal can land before or after the new content
        // takes the file's place. A partly written text would match neither the old string nor the
        // full length.
        QVERIFY(read == kKillBefore || read.size() == kKillTextSize);
    }

    // A name is one file inside Documents; anything else is refused and nothing is written.
    void writeFileStaysInsideDocuments_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../escaped.txt");
        QTest::newRow("sub-folder") << QStringLiteral("sub/file.txt");
        // On Linux a backslash is an ordinary character in a file name, yet such a name is refused
        // as well.
        QTest::newRow("backslash") << QStringLiteral("..\\escaped.txt");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("empty") << QString();
    }
    void writeFileStaysInsideDocuments() {
        QFETCH(QString, name);
        // The expectation has to be set before the call that logs, and QTest fails the case if no
        // matching message arrives.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("is not a file name inside Documents")));
        EntityClass::writeFile(QStringLiteral("text"), name);
        const QDir root(TestSupport::dataRoot());
        // "../escaped.txt" would land in the data root, one level above Documents, so both folders
        // are checked. The second listing includes directories, which would reveal a "sub" folder
        // made on the way.
        QCOMPARE(root.entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(root.filePath(QStringLiteral("Documents")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void readFileGivesNothingForMissingOrNonUtf8Files() {
        QVERIFY(EntityClass::readFile(QStringLiteral("missing.txt")).isNull());

        QFile file(TestSupport::dataRoot() + QStringLiteral("/Documents/latin1.txt"));
        QVERIFY(QDir().mkpath(TestSupport::dataRoot() + QStringLiteral("/Documents")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // In UTF-8 the byte E9 must be followed by continuation bytes, not a space, and FF and FE
        // never occur. The file exists and can be read, so the null result comes from its content.
        file.write(QByteArrayLiteral("caf\xe9 \xff\xfe"));
        file.close();
        QVERIFY(EntityClass::readFile(QStringLiteral("latin1.txt")).isNull());
    }

    void networkState_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<bool>("internet");
        QTest::newRow("Wi-Fi") << int(Reachability::ReachableViaWiFi) << true << true;
        QTest::newRow("mobile data") << int(Reachability::ReachableViaWWAN) << false << true;
        QTest::newRow("none") << int(Reachability::NotReachable) << false << false;
    }
    void networkState() {
        QFETCH(int, status);
        QFETCH(bool, wifi);
        QFETCH(bool, internet);
        Reachability::setSimulatedNetwork(Reachability::NetworkStatus(status));
        QCOMPARE(EntityClass::IsEnableWIFI(), wifi);
        // IsEnable3G is also true on Wi-Fi: it tells whether there is a connection of either kind,
        // not that mobile data is in use.
        QCOMPARE(EntityClass::IsEnable3G(), internet);
    }

    // The hour is on a twelve-hour clock with no morning or afternoon mark: 15:04:09 gives
    // 03-04-09 and 00:30 gives 12-30-00. The text therefore cannot be turned back into a unique
    // time.
    void dateTexts_data() {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("expected");
        QTest::newRow("afternoon") << QDateTime(QDate(2016, 3, 5), QTime(15, 4, 9))
                                   << QStringLiteral("2016-03-05 03-04-09");
        QTest::newRow("just after midnight")
            << QDateTime(QDate(2016, 3, 5), QTime(0, 30, 0)) << QStringLiteral("2016-03-05 12-30-00");
        QTest::newRow("noon") << QDateTime(QDate(2016, 12, 31), QTime(12, 0, 1))
                              << QStringLiteral("2016-12-31 12-00-01");
    }
    void dateTexts() {
        QFETCH(QDateTime, local);
        QFETCH(QString, expected);
        QCOMPARE(EntityClass::dateToNSString(local), expected);
        // Seconds since 1970 show as the same local time, not shifted by the zone's offset again.
        QCOMPARE(EntityClass::timeFormatted(local.toSecsSinceEpoch()), expected);
    }

    void phoneAddresses() {
        EndpointTable::reset(); // the web server's own port
        QVERIFY(EntityClass::getPhoneAddress().endsWith(QLatin1String(":3014/phone")));
        QVERIFY(EntityClass::getPhoneAreaAddress().endsWith(QLatin1String(":3014/share")));
        // The addresses follow the table as it stands at the time of the call, so the change shows
        // without any further step.
        EndpointTable::setServer(EndpointTable::Server::Web, QStringLiteral("127.0.0.1"), 39014);
        QCOMPARE(EntityClass::getPhoneAddress(), QStringLiteral("http://127.0.0.1:39014/phone"));
        QCOMPARE(EntityClass::getPhoneAreaAddress(), QStringLiteral("http://127.0.0.1:39014/share"));
    }
};

NW_TEST(EntityClassTest)
#include "EntityClassTest.moc"
