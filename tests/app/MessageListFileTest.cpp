#include "app/AppDelegate.h"
#include "platform/foundation/PropertyList.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>
#include <atomic>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {
const int kKeptEntries = 40;

QVariantMap alarm(int number) {
    // Long texts, so that most of the child's time goes into writing the file.
    const QString text = QStringLiteral("报警 %1 ").arg(number) + QString(3000, QChar(u'烟'));
    return {{"aps", QVariantMap{{"alert", text}}}, {"type", "9"}};
}
} // namespace

// A first list that reached the file, then device alarms arriving in front one after another,
// each rewriting the whole list, until the process is killed at a moment of its own choosing.
NW_TEST_CHILD(killedWhileWritingTheMessageList) {
    AppDelegate* delegate = AppDelegate::shared();
    for (int i = 0; i < kKeptEntries; ++i)
        delegate->networkDidReceiveMessageSelf(alarm(i));
    std::thread killer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ::kill(::getpid(), SIGKILL);
    });
    killer.detach();
    for (int i = kKeptEntries;; ++i)
        delegate->networkDidReceiveMessageSelf(alarm(i));
}

class MessageListFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Whenever the process dies, the file holds a whole list: the entries of the writes that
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
        for (int i = 0; i < list.size(); ++i) {
            const QVariantMap entry = list.at(i).toMap();
            QCOMPARE(entry.value("type").toString(), QStringLiteral("9"));
            QCOMPARE(entry.value("msg").toString(), alarm(i).value("aps").toMap().value("alert").toString());
        }
        // The app reads it as it is and goes on appending.
        AppDelegate::shared()->networkDidReceiveMessageSelf(
            {{"type", "0"}, {"aps", QVariantMap{{"alert", "停水通知"}}}});
        const QVariantList after =
            AppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList());
        QCOMPARE(after.size(), list.size() + 1);
        QCOMPARE(after.last().toMap().value("msg").toString(), QStringLiteral("停水通知"));
    }
};

NW_TEST(MessageListFileTest)
#include "MessageListFileTest.moc"
