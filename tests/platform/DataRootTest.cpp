#include "platform/foundation/DataRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace {

// The mode bits of a file or folder in octal ("700"), empty when it is not there.
QString modeOf(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return QString::number(info.st_mode & 07777, 8);
}

bool setMode(const QString& path, int mode) {
    return chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0 &&
           modeOf(path) == QString::number(mode, 8);
}

// The process's umask for the life of the object: 0 lets every file and folder be made open to all.
class WideUmask final {
public:
    WideUmask()
        : m_before(umask(0)) {}
    ~WideUmask() { umask(m_before); }
    WideUmask(const WideUmask&) = delete;
    WideUmask& operator=(const WideUmask&) = delete;

private:
    mode_t m_before;
};

} // namespace

// The data root and the user-defaults file hold the session token and the login: they are their
// owner's only, whatever the umask, also when an earlier version left them open to others.
class DataRootTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // -1: there is no root yet.
    void rootIsTheOwnersOnly_data() {
        QTest::addColumn<int>("found");
        QTest::newRow("made now") << -1;
        QTest::newRow("found 0755") << 0755;
        QTest::newRow("found 0777") << 0777;
        QTest::newRow("found 0711") << 0711;
        QTest::newRow("found 0500") << 0500;
    }
    void rootIsTheOwnersOnly() {
        QFETCH(int, found);
        const WideUmask wide;
        const QString root = TestSupport::dataRoot() + QStringLiteral("/home/nestwick");
        if (found >= 0) {
            QVERIFY(QDir().mkpath(root));
            QVERIFY(setMode(root, found));
        }
        DataRoot::setPath(root);
        QCOMPARE(DataRoot::path(), root);
        QCOMPARE(modeOf(root), QStringLiteral("700"));
        // Its folders are made inside it as before.
        QVERIFY(QFileInfo(DataRoot::caches()).isDir());
        QVERIFY(DataRoot::caches().startsWith(root + u'/'));
    }

    // -1: there is no file yet.
    void userDefaultsFileIsTheOwnersOnly_data() {
        QTest::addColumn<int>("found");
        QTest::newRow("new file") << -1;
        QTest::newRow("found 0644") << 0644;
        QTest::newRow("found 0666") << 0666;
    }
    void userDefaultsFileIsTheOwnersOnly() {
        QFETCH(int, found);
        const WideUmask wide;
        const QString path = DataRoot::filePath(QStringLiteral("Library/Preferences/nestwick.plist"));
        const QVariantMap record{{QStringLiteral("token"), QStringLiteral("c2Vzc2lvbg")}};
        if (found >= 0) {
            // As an earlier version left it, with the user record in it.
            QVERIFY(PropertyList::writeFile(path, QVariantMap{{QStringLiteral("userInfo"), record}}));
            QVERIFY(setMode(path, found));
        }
        SingletonRegistry::resetAll(); // a launch
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->filePath(), path);
        if (found >= 0) {
            QCOMPARE(modeOf(path), QStringLiteral("600")); // at launch, before anything is written
            QCOMPARE(defaults->dictionaryForKey(QStringLiteral("userInfo")), record);
        }
        defaults->setObject(QStringLiteral("2b"), QStringLiteral("pwd"));
        QVERIFY(defaults->synchronize());
        QCOMPARE(modeOf(path), QStringLiteral("600"));
        QCOMPARE(PropertyList::readFile(path).toMap().value(QStringLiteral("pwd")),
                 QVariant(QStringLiteral("2b")));
    }
};

NW_TEST(DataRootTest)

#include "DataRootTest.moc"
