#include "LaunchFixture.h"
#include "app/AppDelegate.h"
#include "mall/home/LSViewController.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/services/PushClient.h"
#include "shell/MessageListFile.h"
#include "support/TestSupport.h"
#include "ui/CycleNotificationView.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <csignal>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using namespace LaunchTest;

namespace {
const int kKeptEntries = 40;

QVariantMap alarm(int number) {
    // Long texts, so that most of the child's time goes into writing the file.
    const QString text = QStringLiteral("报警 %1 ").arg(number) + QString(3000, QChar(u'烟'));
    return {{"aps", QVariantMap{{"alert", text}}}, {"type", "9"}};
}

QVariantMap entry(const QString& text, const QString& kind) {
    return {{"msg", text}, {"type", kind}};
}

QByteArray readAllOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariantList listInTheFile() {
    return PropertyList::readFile(AppDelegate::messageListFilePath()).toList();
}

// The opens of one file, as the system reports them to a watch on its folder: a read of the
// message list file opens it, a write opens a new file that then takes its place.
class FileOpens final {
public:
    explicit FileOpens(const QString& path)
        : m_name(QFileInfo(path).fileName())
        , m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        m_watching =
            m_fd >= 0 &&
            inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).path()).constData(), IN_OPEN) >= 0;
    }
    ~FileOpens() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    bool watching() const { return m_watching; }
    // The opens reported so far, or -1 when the system dropped reports.
    int count() {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t got = 0;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (const char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_Q_OVERFLOW) m_overflowed = true;
                if (event->len > 0 && QFile::decodeName(event->name) == m_name) ++m_opens;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_overflowed ? -1 : m_opens;
    }

private:
    QString m_name;
    int m_fd;
    bool m_watching = false;
    bool m_overflowed = false;
    int m_opens = 0;
};

// The app launched and in front, ready for push messages, with the home tab on screen.
LSViewController* launchedInFront() {
    Timer::setRate(20);
    AppDelegate* delegate = launch();
    if (!delegate) return nullptr;
    UIApplication::shared()->transitionTo(UIApplication::State::Active);
    if (!QTest::qWaitFor(
            [delegate] { return !delegate->launchImaView() && PushClient::shared()->canReceive(); }))
        return nullptr;
    auto* tab = qobject_cast<NavigationController*>(delegate->tabbarVC()->viewControllers().value(0));
    return tab ? qobject_cast<LSViewController*>(tab->viewControllers().value(0)) : nullptr;
}

// Delivers messages in front, one after another, and waits until the app has taken them all.
bool deliverInFront(const QList<QVariantMap>& payloads) {
    PushClient* push = PushClient::shared();
    const qsizetype answered = push->presentationAnswers().size();
    for (const QVariantMap& payload : payloads)
        if (!push->deliver(payload, PushClient::Delivery::Foreground)) return false;
    return QTest::qWaitFor([&] { return push->presentationAnswers().size() == answered + payloads.size(); },
                           30000);
}

QVariantMap messagePayload(const QString& kind, const QString& alert) {
    return {{"aps", QVariantMap{{"alert", alert}}}, {"type", kind}};
}
} // namespace

// A first list that reached the file, then device alarms arriving in front one after another,
// each rewriting the whole list, until the process is killed at a moment of its own choosing.
NW_TEST_CHILD(killedWhileWritingTheMessageList) {
    AppDelegate* delegate = AppDelegate::shared();
    for (int i = 0; i < kKeptEntries; ++i)
        delegate->pushRouter()->networkDidReceiveMessageSelf(alarm(i));
    std::thread killer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ::kill(::getpid(), SIGKILL);
    });
    killer.detach();
    for (int i = kKeptEntries;; ++i)
        delegate->pushRouter()->networkDidReceiveMessageSelf(alarm(i));
}

class MessageListFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Whenever the process dies, the file holds a whole list: the latest entries of a write that
    // finished, in order, each complete.
    void survivesAKillInTheMiddleOfAWrite() {
        const TestSupport::ChildResult child =
            TestSupport::runChild("killedWhileWritingTheMessageList", TestSupport::dataRoot());
        QVERIFY(child.started && child.finished);
        QVERIFY2(child.crashed, child.output.right(400).constData());

        bool ok = false;
        QFile file(AppDelegate::messageListFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QVariant stored = PropertyList::fromXml(file.readAll(), &ok);
        QVERIFY(ok);
        const QVariantList list = stored.toList();
        QVERIFY2(list.size() > kKeptEntries, qPrintable(QString::number(list.size())));
        const int first = list.first().toMap().value("msg").toString().section(QLatin1Char(' '), 1, 1).toInt();
        for (int i = 0; i < list.size(); ++i) {
            const QVariantMap entry = list.at(i).toMap();
            QCOMPARE(entry.value("type").toString(), QStringLiteral("9"));
            QCOMPARE(entry.value("msg").toString(),
                     alarm(first + i).value("aps").toMap().value("alert").toString());
        }
        // The app reads it as it is and goes on appending (the oldest going when the list is full).
        AppDelegate::shared()->pushRouter()->networkDidReceiveMessageSelf(
            {{"type", "0"}, {"aps", QVariantMap{{"alert", "停水通知"}}}});
        const QVariantList after =
            AppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList());
        QCOMPARE(after.mid(0, after.size() - 1), list.mid(list.size() - (after.size() - 1)));
        QCOMPARE(after.last().toMap().value("msg").toString(), QStringLiteral("停水通知"));
    }

    // A flood of messages in front, over a long list stored by an earlier run, with the home tab's
    // notice line on screen: no message reads the list file again, and the file ends up holding
    // the latest listed messages the list keeps, in order, exactly as the whole list is written.
    void floodOfMessagesNeverReadsTheFileAgain() {
        QVariantList expected;
        for (int i = 0; i < 1000; ++i)
            expected << entry(QStringLiteral("水费已出账 %1").arg(i), QStringLiteral("8"));
        QVERIFY(PropertyList::writeFile(AppDelegate::messageListFilePath(), expected));
        LSViewController* home = launchedInFront();
        QVERIFY(home);
        QTRY_VERIFY(home->nitifiCenterView() && home->nitifiCenterView()->firstLabel());

        FileOpens opens(AppDelegate::messageListFilePath());
        QVERIFY(opens.watching());
        const QStringList kinds{"9", "0", "7", "2", "10", "8"}; // "7" is not listed
        QList<QVariantMap> flood;
        for (int i = 0; i < 300; ++i) {
            const QString kind = kinds.at(i % kinds.size());
            const QString alert = QStringLiteral("消息 %1").arg(i);
            flood << messagePayload(kind, alert);
            if (kind != QLatin1String("7")) expected << entry(alert, kind);
        }
        QVERIFY(deliverInFront(flood));
        expected = expected.mid(expected.size() - MessageListFile::kMaxEntries);

        QCOMPARE(opens.count(), 0);
        // The last of them reach the file within the list's save interval.
        QTRY_COMPARE(readAllOf(AppDelegate::messageListFilePath()), PropertyList::toXml(expected));
        QCOMPARE(AppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList()), expected);
        // The notice line holds the list as it is now.
        QCOMPARE(home->nitifiCenterView()->textArry(), expected);
    }

    // The list keeps the latest entries within its bounds, the oldest going first: no more than
    // kMaxEntries, in a file of no more than kMaxFileBytes (one entry more would not fit); an
    // entry too long for the file alone is kept alone.
    void keepsTheLatestEntriesWithinItsBounds_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<int>("arriving");
        const int entries = int(MessageListFile::kMaxEntries);
        QTest::newRow("by count, onto a full list") << entries << 10 << 5;
        QTest::newRow("within both") << 10 << 10 << 5;
        // Texts of 20,000 characters, each some 60 kB of XML: about 17 fit in the file.
        QTest::newRow("by bytes") << 10 << 20000 << 15;
        QTest::newRow("one too long for the file") << 2 << 400000 << 1;
    }
    void keepsTheLatestEntriesWithinItsBounds() {
        QFETCH(int, stored);
        QFETCH(int, textLength);
        QFETCH(int, arriving);
        const auto text = [textLength](int number) -> QString {
            return QStringLiteral("%1 ").arg(number) + QString(textLength, QChar(u'烟'));
        };
        QVariantList all;
        for (int i = 0; i < stored; ++i)
            all << entry(text(i), QStringLiteral("0"));
        QVERIFY(PropertyList::writeFile(AppDelegate::messageListFilePath(), all));
        AppDelegate* delegate = AppDelegate::shared();
        for (int i = stored; i < stored + arriving; ++i) {
            delegate->pushRouter()->networkDidReceiveMessageSelf(messagePayload(QStringLiteral("8"), text(i)));
            all << entry(text(i), QStringLiteral("8"));
        }
        // The latest that fit, and not one more.
        qsizetype kept = std::min<qsizetype>(all.size(), MessageListFile::kMaxEntries);
        while (kept > 1 && PropertyList::toXml(all.mid(all.size() - kept)).size() > MessageListFile::kMaxFileBytes)
            --kept;
        const QVariantList expected = all.mid(all.size() - kept);
        QCOMPARE(delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()), expected);
        QTRY_COMPARE(listInTheFile(), expected);
        if (textLength == 10) QCOMPARE(kept, std::min<qsizetype>(all.size(), MessageListFile::kMaxEntries));
        if (textLength == 20000) QVERIFY(kept > 1 && kept < stored + arriving);
        if (textLength > 100000) QCOMPARE(kept, 1);
    }

    // A list file put in place from outside the app is the list the next message joins.
    void fileReplacedFromOutsideIsReadAgain() {
        QVERIFY(launchedInFront());
        QVERIFY(deliverInFront({messagePayload("9", QStringLiteral("门磁报警"))}));
        QCOMPARE(listInTheFile(), QVariantList{entry(QStringLiteral("门磁报警"), QStringLiteral("9"))});

        const QVariantList outside{entry(QStringLiteral("停水通知"), QStringLiteral("0")),
                                   entry(QStringLiteral("报修已受理"), QStringLiteral("2"))};
        QVERIFY(PropertyList::writeFile(AppDelegate::messageListFilePath(), outside));
        QVERIFY(deliverInFront({messagePayload("8", QStringLiteral("系统升级"))}));
        const QVariantList expected = QVariantList(outside)
                                      << entry(QStringLiteral("系统升级"), QStringLiteral("8"));
        // Within the save interval of the first message, it reaches the file at the interval's end.
        QTRY_COMPARE(listInTheFile(), expected);
        QCOMPARE(AppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList()), expected);
    }
};

NW_TEST(MessageListFileTest)
#include "MessageListFileTest.moc"
