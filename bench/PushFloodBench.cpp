// A flood of push messages arriving while the app is in front, with the home tab's notice line on
// screen: each message goes through the push router, is counted, joins the message list file, and
// the notice line follows the list ("SCROLLDISPLAY"); a device alarm also shows the top banner.
// Prints first the whole time of a flood (5,000 device alarms onto a list of 1,000, wall and
// main-thread CPU), then the time per message (wall and main-thread CPU, medians) with 100 and with
// 1,000 messages stored, for device alarms and for notices, and the top banners on the window after
// the last of them (an alarm shows one; a flood of alarms must not pile them up), then what the
// message list file alone costs at each size: reading it back, turning the list into XML, and
// writing it (XML, atomically, synced to disk).
//
//   build/bench/nestwick-bench-push-flood [messages] [flood]
//   (default 200 of each kind at each size, a flood of 5,000)
//
// The data root is a new folder under the system's temporary folder: the figures of the write
// depend on that file system.
#include "Median.h"
#include "app/AppDelegate.h"
#include "app/PushRouter.h"
#include "app/AppScenes.h"
#include "mall/home/LSViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/MessageListFile.h"
#include "sim/LoopbackEndpoints.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {
constexpr int kStoredSizes[] = {100, 1000};
constexpr int kFloodOnto = 1000;
constexpr int kFileRounds = 20;

// An alarm's text as the gateways send them: some 0.8 MB of list file at 6,000 entries.
QString alarmText(int number) {
    return QStringLiteral("1单元101室 客厅烟雾报警 %1").arg(number, 5, 10, QLatin1Char('0'));
}

QVariantMap pushPayload(const QString& kind, int number) {
    return {{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), alarmText(number)}}},
            {QStringLiteral("type"), kind}};
}

QVariantList storedAlarms(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{QStringLiteral("msg"), alarmText(i)},
                            {QStringLiteral("type"), QStringLiteral("9")}};
    return list;
}

double medianMs(const std::vector<qint64>& nanoseconds) {
    return median(nanoseconds) / 1e6;
}

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Figures {
    double wall = 0; // median ms
    double cpu = 0;  // median ms of the main thread's CPU time
};

Figures timed(int rounds, const std::function<void()>& step) {
    std::vector<qint64> wall;
    std::vector<qint64> cpu;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        const qint64 cpuBefore = threadCpuNs();
        clock.start();
        step();
        wall.push_back(clock.nsecsElapsed());
        cpu.push_back(threadCpuNs() - cpuBefore);
    }
    return {medianMs(wall), medianMs(cpu)};
}

// The home tab's page in the delegate's window, with a village chosen and the guide seen, so that
// its notice line follows the list file.
Window* showHomePage(AppDelegate* delegate) {
    UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                    UserDefaultsKeys::LoginMsg);
    UserInfoHelper::share()->saveSelectVillageDic(
        {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
    auto* window = new Window;
    delegate->setWindow(window);
    window->setRootViewController(new MLNavigationController(new LSViewController));
    window->show();
    QCoreApplication::processEvents();
    return window;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // no log lines
    QApplication app(argc, argv);
    const int messages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    const int flood = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5000;

    QTemporaryDir home;
    DataRoot::setPath(home.path());
    LoopbackEndpoints::apply(LoopbackEndpoints::OwnPorts::PickedAtBind);
    registerAllScenes();
    AppDelegate* delegate = AppDelegate::shared();
    Window* window = showHomePage(delegate);
    UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsPushFromActive);

    int number = 0;
    {
        delegate->writeFirstPageMsg(storedAlarms(kFloodOnto));
        NotificationCenter::defaultCenter()->post(NotificationNames::ScrollDisplay);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        const qint64 cpuBefore = threadCpuNs();
        clock.start();
        for (int i = 0; i < flood; ++i) {
            delegate->pushRouter()->pushCancle(pushPayload(QStringLiteral("9"), number++));
            QCoreApplication::processEvents();
        }
        // Done when the file holds the last of them (written at the end of the list's save interval).
        const QString last = alarmText(number - 1);
        const auto lastStored = [&] {
            const QVariantList stored = PropertyList::readFile(PVAppDelegate::messageListFilePath()).toList();
            return !stored.isEmpty() && stored.last().toMap().value(QStringLiteral("msg")) == last;
        };
        QDeadlineTimer deadline(10000);
        while (!lastStored() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double wall = clock.nsecsElapsed() / 1e9;
        const double cpu = (threadCpuNs() - cpuBefore) / 1e9;
        const QVariantList kept = delegate->getFirstPsgeNotificationMsg().value_or(QVariantList());
        const QVariantList stored = PropertyList::readFile(PVAppDelegate::messageListFilePath()).toList();
        if (kept != stored || kept.size() != std::min<qsizetype>(kFloodOnto + flood, MessageListFile::kMaxEntries) ||
            kept.last().toMap().value(QStringLiteral("msg")) != alarmText(number - 1)) {
            std::fprintf(stderr, "the list file does not hold the latest messages\n");
            return 1;
        }
        std::printf("a flood of %d device alarms onto %d stored: %.2f s wall, %.2f s main-thread CPU\n", flood,
                    kFloodOnto, wall, cpu);
        qDeleteAll(window->findChildren<QWidget*>(QStringLiteral("topBanner")));
    }

    std::printf("push messages in front, home page on screen, %d of each kind at each size\n", messages);
    std::printf("  %-10s %7s %9s %12s %12s %8s\n", "kind", "stored", "file", "wall ms", "CPU ms", "banners");
    const struct {
        const char* name;
        QString kind;
    } kinds[] = {{"alarm", QStringLiteral("9")}, {"notice", QStringLiteral("0")}};
    for (const auto& kind : kinds) {
        for (const int stored : kStoredSizes) {
            delegate->writeFirstPageMsg(storedAlarms(stored));
            NotificationCenter::defaultCenter()->post(NotificationNames::ScrollDisplay);
            QCoreApplication::processEvents();
            const qint64 fileBytes = QFileInfo(PVAppDelegate::messageListFilePath()).size();
            const Figures perMessage = timed(messages, [&] {
                delegate->pushRouter()->pushCancle(pushPayload(kind.kind, number++));
                QCoreApplication::processEvents();
            });
            if (delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()).size() !=
                std::min<qsizetype>(stored + messages, MessageListFile::kMaxEntries)) {
                std::fprintf(stderr, "the list file does not hold every message\n");
                return 1;
            }
            // The top banners on the window when the last message has been handled.
            const QList<QWidget*> banners = window->findChildren<QWidget*>(QStringLiteral("topBanner"));
            std::printf("  %-10s %7d %6.0f kB %12.2f %12.2f %8lld\n", kind.name, stored, fileBytes / 1000.0,
                        perMessage.wall, perMessage.cpu, static_cast<long long>(banners.size()));
            qDeleteAll(banners);
        }
    }

    std::printf("the message list file alone, %d rounds (wall ms, medians)\n", kFileRounds);
    std::printf("  %-7s %12s %12s %12s\n", "stored", "read", "to XML", "write");
    const QString path = PVAppDelegate::messageListFilePath();
    for (const int stored : kStoredSizes) {
        const QVariantList list = storedAlarms(stored);
        const Figures write = timed(kFileRounds, [&] { PropertyList::writeFile(path, list); });
        const Figures read = timed(kFileRounds, [&] { PropertyList::readFile(path); });
        const Figures xml = timed(kFileRounds, [&] { PropertyList::toXml(list); });
        std::printf("  %-7d %12.2f %12.2f %12.2f\n", stored, read.wall, xml.wall, write.wall);
    }
    delete window;
    return 0;
}
