#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The folders of src/ from the bottom up. A file may include a file of its own folder or of a
// folder with a lower rank; folders of one rank do not use each other. Feature folders use each
// other in one direction only, which their order here fixes.
namespace {
struct FolderRank {
    const char* folder;
    int rank;
};

const FolderRank kLayers[] = {
    {"platform/foundation", 0},
    {"platform/ui", 1},
    {"platform/net", 1},
    {"platform/app", 2},
    {"platform/services", 3},
    // The web engine's module, loaded at run time: it serves the web view's interface in services.
    {"platform/webengine", 4},
    {"store", 4},
    {"net", 5},
    {"ui", 6},
    {"shell", 7},
    // Shared components that are pages themselves (they derive from the base pages).
    {"components", 8},
    // The feature folders.
    {"smarthome/link", 10},
    {"door", 11},
    {"account", 12},
    {"property", 13},
    {"smarthome/pages", 14},
    {"smarthome/devices", 15},
    {"mall/member", 16},
    {"mall/order", 17},
    {"mall/catalog", 18},
    {"mall/home", 19},
    // Launch, life cycle, push routing and scene registration: the one place that knows every
    // feature; then the program's entry.
    {"app", 30},
    {"", 40},
};

// Folders that keep away from one below them: the network layer and the store know no widgets.
struct Apart {
    const char* folder;
    const char* from;
};

const Apart kApart[] = {
    {"net", "platform/ui"},
    {"store", "platform/ui"},
};

const QString kSourceDir = QStringLiteral(NESTWICK_SOURCE_DIR);

// The layer of a path relative to src/ ("shell/PVAppDelegate.h"): the longest folder that
// holds it.
const FolderRank* layerOf(const QString& path) {
    const FolderRank* found = nullptr;
    int foundLength = -1;
    for (const FolderRank& layer : kLayers) {
        const QString folder = QString::fromLatin1(layer.folder);
        const bool holds = folder.isEmpty() ? !path.contains(u'/') : path.startsWith(folder + u'/');
        if (holds && folder.size() > foundLength) {
            found = &layer;
            foundLength = int(folder.size());
        }
    }
    return found;
}

// Why a file of layer `own` may not include one of layer `other`; nothing (a null text) when it
// may.
QString refusal(const FolderRank* own, const FolderRank* other) {
    const QString ownFolder = QString::fromLatin1(own->folder);
    const QString otherFolder = QString::fromLatin1(other->folder);
    for (const Apart& apart : kApart)
        if (own->folder == QLatin1String(apart.folder) && other->folder == QLatin1String(apart.from))
            return QStringLiteral("%1 keeps away from %2").arg(ownFolder, otherFolder);
    if (other == own || other->rank < own->rank) return {};
    if (other->rank == own->rank)
        return QStringLiteral("%1 and %2 are one layer and do not use each other")
            .arg(ownFolder, otherFolder);
    return QStringLiteral("%1 stands above %2").arg(otherFolder, ownFolder);
}

// The includes of one file that go against the order, as "file: include (why)".
QStringList offences(const QString& relative) {
    QFile file(kSourceDir + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly)) return {relative + QStringLiteral(": cannot be read")};
    const FolderRank* own = layerOf(relative);
    if (!own) return {relative + QStringLiteral(": in no layer (add its folder to the layer table)")};
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (target.endsWith(QLatin1String(".moc"))) continue;
        // A bare name is a file of the same folder.
        const QString resolved =
            target.contains(u'/') ? target : relative.left(relative.lastIndexOf(u'/') + 1) + target;
        if (!QFile::exists(kSourceDir + u'/' + resolved)) continue; // not one of ours
        const FolderRank* other = layerOf(resolved);
        if (!other) {
            found << QStringLiteral("%1: #include \"%2\" (in no layer)").arg(relative, target);
            continue;
        }
        const QString why = refusal(own, other);
        if (!why.isNull()) found << QStringLiteral("%1: #include \"%2\" (%3)").arg(relative, target, why);
    }
    return found;
}

QStringList sourceFiles() {
    QStringList files;
    QDirIterator it(kSourceDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(kSourceDir.size() + 1);
    files.sort();
    return files;
}
} // namespace

class LayersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyIncludeGoesDown() {
        const QStringList files = sourceFiles();
        QVERIFY2(files.size() > 100,
                 qPrintable(QStringLiteral("only %1 files under %2").arg(files.size()).arg(kSourceDir)));
        QStringList all;
        for (const QString& file : files)
            all << offences(file);
        QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("\n") + all.join(u'\n')));
    }

    // The checker itself: an include upwards, one across a layer, one of the same folder, and one
    // of a folder kept apart.
    void theCheckerNamesTheFileAndTheInclude_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("shell uses platform") << "shell/x.cpp"
                                             << "platform/ui/ViewController.h" << true;
        QTest::newRow("shell uses app") << "shell/x.cpp"
                                        << "app/AppDelegate.h" << false;
        QTest::newRow("ui and net of the platform") << "platform/ui/x.cpp"
                                                    << "platform/net/HttpClient.h" << false;
        QTest::newRow("door uses account") << "door/x.cpp"
                                           << "account/PVNewLoginVC.h" << false;
        QTest::newRow("account uses door") << "account/x.cpp"
                                           << "door/PVSavePhoneNumHelper.h" << true;
        QTest::newRow("main uses app") << "main.cpp"
                                       << "app/AppDelegate.h" << true;
        QTest::newRow("same folder") << "store/x.cpp"
                                     << "store/ObjectStore.h" << true;
        QTest::newRow("net uses platform net") << "net/x.cpp"
                                               << "platform/net/HttpClient.h" << true;
        QTest::newRow("net uses platform foundation") << "net/x.cpp"
                                                      << "platform/foundation/ImageData.h" << true;
        QTest::newRow("net uses platform ui") << "net/x.cpp"
                                              << "platform/ui/ProgressHUD.h" << false;
        QTest::newRow("net uses ui") << "net/x.cpp"
                                     << "ui/StatusMessage.h" << false;
        QTest::newRow("store uses platform ui") << "store/x.cpp"
                                                << "platform/ui/Image.h" << false;
        QTest::newRow("store uses ui") << "store/x.cpp"
                                       << "ui/StatusMessage.h" << false;
        QTest::newRow("ui uses platform ui") << "ui/x.cpp"
                                             << "platform/ui/ProgressHUD.h" << true;
    }
    void theCheckerNamesTheFileAndTheInclude() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        const FolderRank* own = layerOf(from);
        const FolderRank* other = layerOf(to);
        QVERIFY(own && other);
        QCOMPARE(refusal(own, other).isNull(), allowed);
    }
};

NW_TEST(LayersTest)
#include "LayersTest.moc"
