#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>

// The folders of src/ and sim/ from the bottom up. A file may include a file of its own folder or
// of a folder with a lower rank; folders of one rank do not use each other. Feature folders use
// each other in one direction only, which their order here fixes. The same order holds for the
// scene names a file uses: a folder names a scene by a constant of its own folder's XxxScenes.h
// or of one below it (ui/SharedScenes.h names those that folders below their owner open).
namespace {
struct FolderRank {
    const char* folder; // relative to the project's root
    int rank;
};

const FolderRank kLayers[] = {
    {"src/platform/foundation", 0},
    {"src/platform/ui", 1},
    {"src/platform/net", 1},
    {"src/platform/app", 2},
    {"src/platform/services", 3},
    // The web engine's module, loaded at run time: it serves the web view's interface in services.
    {"src/platform/webengine", 4},
    {"src/store", 4},
    {"src/net", 5},
    {"src/ui", 6},
    // The simulators of the operator's servers and the gateway: they speak the wire formats of
    // net and below, and nothing of the app uses them (whyNot).
    {"sim", 6},
    {"src/shell", 7},
    // Shared components that are pages themselves (they derive from the base pages).
    {"src/components", 8},
    // The feature folders.
    {"src/gateway", 10},
    {"src/door", 11},
    {"src/account", 12},
    {"src/property", 13},
    {"src/smarthome/pages", 14},
    {"src/smarthome/devices", 15},
    {"src/mall/member", 16},
    {"src/mall/order", 17},
    // The catalogue by page family: the shared parts and the count-downs, then the merchant and
    // promotion rows, the life services that open a merchant, the brands that show both. product/
    // names its list's scene in the folder's MallCatalogScenes.h, whose registration includes
    // every family: it stands in the folder's own layer, and types/, which opens its lists, too.
    {"src/mall/catalog/parts", 18},
    {"src/mall/catalog/countdown", 18},
    {"src/mall/catalog/merchant", 19},
    {"src/mall/catalog/promotions", 19},
    {"src/mall/catalog/services", 20},
    {"src/mall/catalog/brands", 21},
    {"src/mall/catalog", 22},
    {"src/mall/home", 23},
    // Launch, life cycle, push routing and scene registration: the one place that knows every
    // feature; then the program's entry (the files directly in src/).
    {"src/app", 30},
    {"src", 40},
};

// The widget-free core: these folders show nothing, link no Qt Widgets (CMake's CORE libraries,
// checked by theCoreLinksNoWidgets) and use no folder outside the core.
const char* const kCore[] = {"src/platform/foundation", "src/platform/net", "src/store", "src/net", "sim"};

bool isCore(const FolderRank* layer) {
    return std::any_of(std::begin(kCore), std::end(kCore), [layer](const char* folder) {
        return QLatin1String(layer->folder) == QLatin1String(folder);
    });
}

const QString kProjectDir = QStringLiteral(NESTWICK_PROJECT_DIR);

// The layer of a path relative to the project's root ("src/shell/PVAppDelegate.h"): the longest
// folder that holds it; "src" holds only the files directly in it.
const FolderRank* layerOf(const QString& path) {
    const FolderRank* found = nullptr;
    int foundLength = -1;
    for (const FolderRank& layer : kLayers) {
        const QString folder = QString::fromLatin1(layer.folder);
        const bool holds = folder == QLatin1String("src") ? path.section(u'/', 0, -2) == folder
                                                          : path.startsWith(folder + u'/');
        if (holds && folder.size() > foundLength) {
            found = &layer;
            foundLength = int(folder.size());
        }
    }
    return found;
}

// Why `other` may not be used from `own`, or an empty text when it may.
QString whyNot(const FolderRank* own, const FolderRank* other) {
    const auto isSim = [](const FolderRank* layer) {
        return QLatin1String(layer->folder) == QLatin1String("sim");
    };
    if (isSim(other) && !isSim(own))
        return QStringLiteral("%1 is of the app, which does not use the simulators")
            .arg(QString::fromLatin1(own->folder));
    if (isCore(own) && !isCore(other))
        return QStringLiteral("%1 is of the widget-free core, %2 is not")
            .arg(QString::fromLatin1(own->folder), QString::fromLatin1(other->folder));
    if (other == own || other->rank < own->rank) return {};
    if (other->rank == own->rank)
        return QStringLiteral("%1 and %2 are one layer and do not use each other")
            .arg(QString::fromLatin1(own->folder), QString::fromLatin1(other->folder));
    return QStringLiteral("%1 stands above %2")
        .arg(QString::fromLatin1(other->folder), QString::fromLatin1(own->folder));
}

QString readText(const QString& relative) {
    QFile file(kProjectDir + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The file an include of `relative` names, relative to the project's root, as the compiler finds
// it: beside the including file, then under src/ (every target's include folder), then, for the
// simulators, under the project's root. Empty for a file not of ours.
QString resolveInclude(const QString& relative, const QString& target) {
    QStringList candidates{relative.section(u'/', 0, -2) + u'/' + target, QStringLiteral("src/") + target};
    if (relative.startsWith(QLatin1String("sim/"))) candidates << target;
    for (const QString& candidate : std::as_const(candidates))
        if (QFileInfo(kProjectDir + u'/' + candidate).isFile()) return QDir::cleanPath(candidate);
    return {};
}

// An include of one of our files: `#include "path"`, the path captured.
const QRegularExpression& includeLine() {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    return include;
}

// The includes of one file that go against the order, as "file: include (why)".
QStringList includeOffences(const QString& relative, const QString& text) {
    const FolderRank* own = layerOf(relative);
    if (!own) return {relative + QStringLiteral(": in no layer (add its folder to the layer table)")};
    QStringList found;
    for (auto it = includeLine().globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (target.endsWith(QLatin1String(".moc"))) continue;
        const QString resolved = resolveInclude(relative, target);
        if (resolved.isEmpty()) continue; // not one of ours
        const FolderRank* other = layerOf(resolved);
        if (!other) {
            found << QStringLiteral("%1: #include \"%2\" (in no layer)").arg(relative, target);
            continue;
        }
        if (const QString why = whyNot(own, other); !why.isEmpty())
            found << QStringLiteral("%1: #include \"%2\" (%3)").arg(relative, target, why);
    }
    return found;
}

// The units of files (a header with its source: the path without ".h" or ".cpp") and the units
// each one's includes name, for the files of `files` below `root` ("sim/").
using UnitIncludes = QHash<QString, QSet<QString>>;

QString unitOf(const QString& path) {
    return path.section(u'.', 0, -2);
}

UnitIncludes unitIncludes(const QStringList& files, const QString& root) {
    UnitIncludes units;
    for (const QString& file : files) {
        if (!file.startsWith(root)) continue;
        QSet<QString>& named = units[unitOf(file)];
        const QString text = readText(file);
        for (auto it = includeLine().globalMatch(text); it.hasNext();) {
            const QString resolved = resolveInclude(file, it.next().captured(1));
            if (resolved.startsWith(root) && unitOf(resolved) != unitOf(file)) named.insert(unitOf(resolved));
        }
    }
    return units;
}

// The include circles among the units: each group of units that reach one another through their
// includes, as "a -> b -> a" along one circle through its first unit (by name), sorted.
QStringList includeCircles(const UnitIncludes& units) {
    // Tarjan's strongly connected components.
    QHash<QString, int> index;
    QHash<QString, int> low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> groups;
    std::function<void(const QString&)> visit = [&](const QString& unit) {
        index.insert(unit, int(index.size()));
        low.insert(unit, index.value(unit));
        stack << unit;
        onStack.insert(unit);
        for (const QString& next : units.value(unit)) {
            if (!index.contains(next)) {
                visit(next);
                low[unit] = std::min(low.value(unit), low.value(next));
            } else if (onStack.contains(next)) {
                low[unit] = std::min(low.value(unit), index.value(next));
            }
        }
        if (low.value(unit) != index.value(unit)) return;
        QStringList group;
        QString member;
        do {
            member = stack.takeLast();
            onStack.remove(member);
            group << member;
        } while (member != unit);
        if (group.size() > 1) groups << group;
    };
    QStringList names = units.keys();
    names.sort();
    for (const QString& unit : std::as_const(names))
        if (!index.contains(unit)) visit(unit);
    QStringList circles;
    for (QStringList group : std::as_const(groups)) {
        group.sort();
        const QSet<QString> members(group.cbegin(), group.cend());
        // The shortest way from the first unit back to it, within the group.
        const QString first = group.first();
        QHash<QString, QString> cameFrom;
        QStringList queue{first};
        QString last;
        while (!queue.isEmpty() && last.isEmpty()) {
            const QString unit = queue.takeFirst();
            QStringList nexts(units.value(unit).cbegin(), units.value(unit).cend());
            nexts.sort();
            for (const QString& next : std::as_const(nexts)) {
                if (!members.contains(next)) continue;
                if (next == first) {
                    last = unit;
                    break;
                }
                if (!cameFrom.contains(next)) {
                    cameFrom.insert(next, unit);
                    queue << next;
                }
            }
        }
        QStringList path{first};
        for (QString unit = last; unit != first; unit = cameFrom.value(unit))
            path.insert(1, unit);
        path << first;
        circles << path.join(QStringLiteral(" -> "));
    }
    circles.sort();
    return circles;
}

// The folder (relative to the project's root) of each namespace of scene names: the folder of the
// header that opens "namespace XxxScenes {".
using SceneOwners = QHash<QString, QString>;

// The scene names of one file that belong to a folder it may not use, as "file: name (why)".
QStringList sceneOffences(const QString& relative, const QString& text, const SceneOwners& owners) {
    const FolderRank* own = layerOf(relative);
    if (!own) return {};
    static const QRegularExpression use(
        QStringLiteral(R"re(\b([A-Z]\w*Scenes)\s*::\s*(\w+)|\busing\s+namespace\s+([A-Z]\w*Scenes)\b)re"));
    QStringList found;
    for (auto it = use.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString space = match.hasCaptured(1) ? match.captured(1) : match.captured(3);
        const QString name = match.hasCaptured(1) ? space + QStringLiteral("::") + match.captured(2) : space;
        const auto owner = owners.constFind(space);
        if (owner == owners.constEnd()) continue; // not a namespace of scene names
        const FolderRank* other = layerOf(*owner + QStringLiteral("/x.h"));
        if (!other) continue;
        if (const QString why = whyNot(own, other); !why.isEmpty())
            found << QStringLiteral("%1: %2 (%3)").arg(relative, name, why);
    }
    found.removeDuplicates();
    return found;
}

// The files of src/ and sim/, relative to the project's root.
QStringList sourceFiles() {
    QStringList files;
    for (const char* root : {"src", "sim"}) {
        const QString folder = kProjectDir + u'/' + QLatin1String(root);
        QDirIterator it(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(kProjectDir.size() + 1);
    }
    files.sort();
    return files;
}

SceneOwners sceneOwners(const QStringList& files) {
    static const QRegularExpression opens(QStringLiteral(R"re(^namespace\s+([A-Z]\w*Scenes)\s*\{)re"),
                                          QRegularExpression::MultilineOption);
    SceneOwners owners;
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".h"))) continue;
        const QString text = readText(file);
        for (auto it = opens.globalMatch(text); it.hasNext();)
            owners.insert(it.next().captured(1), file.section(u'/', 0, -2));
    }
    return owners;
}
} // namespace

class LayersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyIncludeGoesDown() {
        const QStringList files = sourceFiles();
        QVERIFY2(files.size() > 100,
                 qPrintable(QStringLiteral("only %1 files under %2").arg(files.size()).arg(kProjectDir)));
        QVERIFY2(files.contains(QStringLiteral("sim/Sandbox.cpp")), "the simulators are not read");
        QStringList all;
        for (const QString& file : files)
            all << includeOffences(file, readText(file));
        QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("\n") + all.join(u'\n')));
    }

    // No include circle among the simulators' files: a header and its source are one unit, and no
    // unit reaches itself again through its includes.
    void noIncludeCircleInTheSimulators() {
        const QStringList circles = includeCircles(unitIncludes(sourceFiles(), QStringLiteral("sim/")));
        QVERIFY2(circles.isEmpty(), qPrintable(QStringLiteral("\n") + circles.join(u'\n')));
    }

    // The circle finder itself: two units that include each other, a longer circle, two circles,
    // and includes that only go one way.
    void theCircleFinderNamesEachCircle_data() {
        QTest::addColumn<QStringList>("includes"); // "unit>unit" pairs
        QTest::addColumn<QStringList>("circles");
        QTest::newRow("two units") << QStringList{"sim/a>sim/b", "sim/b>sim/a"}
                                   << QStringList{"sim/a -> sim/b -> sim/a"};
        QTest::newRow("three units, with a way out")
            << QStringList{"sim/a>sim/b", "sim/b>sim/c", "sim/c>sim/a", "sim/c>sim/d"}
            << QStringList{"sim/a -> sim/b -> sim/c -> sim/a"};
        QTest::newRow("two circles") << QStringList{"sim/a>sim/b", "sim/b>sim/a", "sim/c>sim/d",
                                                    "sim/d>sim/c"}
                                     << QStringList{"sim/a -> sim/b -> sim/a", "sim/c -> sim/d -> sim/c"};
        QTest::newRow("one way") << QStringList{"sim/a>sim/b", "sim/b>sim/c", "sim/a>sim/c"} << QStringList{};
    }
    void theCircleFinderNamesEachCircle() {
        QFETCH(QStringList, includes);
        QFETCH(QStringList, circles);
        UnitIncludes units;
        for (const QString& pair : std::as_const(includes)) {
            units[pair.section(u'>', 0, 0)].insert(pair.section(u'>', 1));
            units[pair.section(u'>', 1)];
        }
        QCOMPARE(includeCircles(units), circles);
    }

    // No folder names a scene by a constant of a folder above it (which it could only reach by an
    // include upwards, or by a name of the same layer).
    void everySceneNameGoesDown() {
        const QStringList files = sourceFiles();
        const SceneOwners owners = sceneOwners(files);
        QCOMPARE(owners.value(QStringLiteral("SharedScenes")), QStringLiteral("src/ui"));
        QCOMPARE(owners.value(QStringLiteral("AccountScenes")), QStringLiteral("src/account"));
        QStringList all;
        for (const QString& file : files)
            all << sceneOffences(file, readText(file), owners);
        QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("\n") + all.join(u'\n')));
    }

    // The scene checker itself: a name of a folder above, of the same layer, of a folder below and
    // of the shared names, as a constant and in a using-directive.
    void theSceneCheckerNamesTheFileAndTheName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("offence");
        QTest::newRow("door opens an account page")
            << "src/door/x.cpp"
            << "Storyboard::instantiate(AccountScenes::kInvite);"
            << "src/door/x.cpp: AccountScenes::kInvite (src/account stands above src/door)";
        QTest::newRow("ui uses the account names")
            << "src/ui/x.cpp"
            << "using namespace AccountScenes;"
            << "src/ui/x.cpp: AccountScenes (src/account stands above src/ui)";
        QTest::newRow("mall order and catalog") << "src/mall/order/x.cpp"
                                                << "SceneLink::instantiate(MallCatalogScenes :: kTypes);"
                                                << "src/mall/order/x.cpp: MallCatalogScenes::kTypes "
                                                   "(src/mall/catalog stands above src/mall/order)";
        QTest::newRow("mall home opens an account page")
            << "src/mall/home/x.cpp"
            << "Storyboard::instantiate(AccountScenes::kInvite);" << QString();
        QTest::newRow("ui opens the login pages")
            << "src/ui/x.cpp"
            << "Storyboard::instantiate(SharedScenes::kLoginNavi);" << QString();
        QTest::newRow("a registration function") << "src/account/x.cpp"
                                                 << "void registerAccountScenes();" << QString();
    }
    void theSceneCheckerNamesTheFileAndTheName() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, offence);
        const SceneOwners owners{{QStringLiteral("SharedScenes"), QStringLiteral("src/ui")},
                                 {QStringLiteral("AccountScenes"), QStringLiteral("src/account")},
                                 {QStringLiteral("MallCatalogScenes"), QStringLiteral("src/mall/catalog")}};
        QCOMPARE(sceneOffences(file, text, owners), offence.isEmpty() ? QStringList() : QStringList{offence});
    }

    // The widget-free core links no Qt Widgets, however deep: every core target's whole link
    // closure, as CMake resolved it (core-links.txt, written at configure time).
    void theCoreLinksNoWidgets() {
        QFile file(QStringLiteral(NESTWICK_CORE_LINKS));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QHash<QString, QStringList> links;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (!text.isEmpty())
                links.insert(text.section(QStringLiteral(": "), 0, 0),
                             text.section(QStringLiteral(": "), 1).split(u' ', Qt::SkipEmptyParts));
        }
        for (const char* target :
             {"nestwick_platform_core_code", "nestwick_store_code", "nestwick_net_code", "nestwick_sim_code",
              "nestwick-sandbox", "nestwick_fuzzsupport", "fuzz_property_list", "fuzz_mqtt_packet"}) {
            QVERIFY2(links.contains(QLatin1String(target)), target);
            QVERIFY2(links.value(QLatin1String(target)).contains(QStringLiteral("Qt6::Core")), target);
        }
        QStringList offences;
        for (auto it = links.cbegin(); it != links.cend(); ++it)
            for (const QString& lib : it.value())
                if (lib.contains(QLatin1String("Widgets")) || lib == QLatin1String("nestwick_platform_code"))
                    offences << it.key() + QStringLiteral(" links ") + lib;
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(u'\n')));
    }

    // The checker itself: an include upwards, one across a layer, one of the same folder, one of
    // a folder kept apart, and the simulators.
    void theCheckerNamesTheFileAndTheInclude_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("shell uses platform") << "src/shell/x.cpp"
                                             << "src/platform/ui/ViewController.h" << true;
        QTest::newRow("shell uses app") << "src/shell/x.cpp"
                                        << "src/app/AppDelegate.h" << false;
        QTest::newRow("ui and net of the platform") << "src/platform/ui/x.cpp"
                                                    << "src/platform/net/HttpClient.h" << false;
        QTest::newRow("door uses account") << "src/door/x.cpp"
                                           << "src/account/PVNewLoginVC.h" << false;
        QTest::newRow("account uses door") << "src/account/x.cpp"
                                           << "src/door/PVSavePhoneNumHelper.h" << true;
        QTest::newRow("main uses app") << "src/main.cpp"
                                       << "src/app/AppDelegate.h" << true;
        QTest::newRow("same folder") << "src/store/x.cpp"
                                     << "src/store/ObjectStore.h" << true;
        QTest::newRow("sim uses net") << "sim/x.cpp"
                                      << "src/net/ReplyEnvelope.h" << true;
        QTest::newRow("sim uses its own") << "sim/x.cpp"
                                          << "sim/SimHttpServer.h" << true;
        QTest::newRow("sim uses ui") << "sim/x.cpp"
                                     << "src/ui/UIAlertTool.h" << false;
        QTest::newRow("shell uses sim") << "src/shell/x.cpp"
                                        << "sim/Sandbox.h" << false;
        QTest::newRow("app uses sim") << "src/app/x.cpp"
                                      << "sim/Sandbox.h" << false;
        QTest::newRow("net uses platform net") << "src/net/x.cpp"
                                               << "src/platform/net/HttpClient.h" << true;
        QTest::newRow("net uses platform foundation") << "src/net/x.cpp"
                                                      << "src/platform/foundation/ImageData.h" << true;
        QTest::newRow("net uses platform ui") << "src/net/x.cpp"
                                              << "src/platform/ui/ProgressHUD.h" << false;
        QTest::newRow("net uses ui") << "src/net/x.cpp"
                                     << "src/ui/StatusMessage.h" << false;
        QTest::newRow("store uses platform ui") << "src/store/x.cpp"
                                                << "src/platform/ui/Image.h" << false;
        QTest::newRow("store uses ui") << "src/store/x.cpp"
                                       << "src/ui/StatusMessage.h" << false;
        QTest::newRow("store uses the application object") << "src/store/x.cpp"
                                                           << "src/platform/app/UIApplication.h" << false;
        QTest::newRow("store uses platform foundation") << "src/store/x.cpp"
                                                        << "src/platform/foundation/Singleton.h" << true;
        QTest::newRow("sim uses platform services") << "sim/x.cpp"
                                                    << "src/platform/services/PushClient.h" << false;
        QTest::newRow("platform net uses foundation") << "src/platform/net/x.cpp"
                                                      << "src/platform/foundation/Log.h" << true;
        QTest::newRow("ui uses platform ui") << "src/ui/x.cpp"
                                             << "src/platform/ui/ProgressHUD.h" << true;
        QTest::newRow("catalog family uses parts") << "src/mall/catalog/promotions/x.cpp"
                                                   << "src/mall/catalog/parts/LSShopCell.h" << true;
        QTest::newRow("catalog parts use a family")
            << "src/mall/catalog/parts/x.cpp"
            << "src/mall/catalog/product/LSShopViewController.h" << false;
        QTest::newRow("catalog families of one layer")
            << "src/mall/catalog/merchant/x.cpp"
            << "src/mall/catalog/promotions/LSHaoTuanCell.h" << false;
        QTest::newRow("merchant uses the life services")
            << "src/mall/catalog/merchant/x.cpp"
            << "src/mall/catalog/services/LivingServiceTableViewCell.h" << false;
        QTest::newRow("catalog scenes register a family")
            << "src/mall/catalog/x.cpp"
            << "src/mall/catalog/brands/PinPaiCollectionViewCell.h" << true;
    }
    void theCheckerNamesTheFileAndTheInclude() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        const FolderRank* own = layerOf(from);
        const FolderRank* other = layerOf(to);
        QVERIFY(own && other);
        QCOMPARE(whyNot(own, other).isEmpty(), allowed);
    }

    // Includes resolve as the compiler finds them: beside the file first, then under src/, and
    // for the simulators under the project's root.
    void includesResolveLikeTheCompiler_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("include");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("same folder") << "src/shell/x.cpp"
                                     << "SceneLink.h"
                                     << "src/shell/SceneLink.h";
        QTest::newRow("under src") << "src/door/x.cpp"
                                   << "shell/SceneLink.h"
                                   << "src/shell/SceneLink.h";
        QTest::newRow("sim, own") << "sim/x.cpp"
                                  << "Sandbox.h"
                                  << "sim/Sandbox.h";
        QTest::newRow("sim, under src") << "sim/x.cpp"
                                        << "net/ReplyEnvelope.h"
                                        << "src/net/ReplyEnvelope.h";
        QTest::newRow("sim, from the root") << "sim/x.cpp"
                                            << "sim/Sandbox.h"
                                            << "sim/Sandbox.h";
        QTest::newRow("src does not see the root") << "src/app/x.cpp"
                                                   << "sim/Sandbox.h" << QString();
        QTest::newRow("not ours") << "src/app/x.cpp"
                                  << "QString" << QString();
    }
    void includesResolveLikeTheCompiler() {
        QFETCH(QString, from);
        QFETCH(QString, include);
        QFETCH(QString, resolved);
        QCOMPARE(resolveInclude(from, include), resolved);
    }
};

NW_TEST(LayersTest)
#include "LayersTest.moc"
