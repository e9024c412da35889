/*
 * Runs the same full-disk check over ten kinds of stored file. Each data row pairs a path with a
 * write function that goes through the app's own storage class, so the check knows nothing of the
 * file's format. The test writes version 1, notes the file's bytes and its neighbours, writes
 * version 2 under a file size limit, compares, then writes version 2 again with the limit gone.
 * The order matters: the first write creates the file that must survive, and the row's write must
 * have finished before anything is compared.
 */
#include "mall/catalog/product/SearchRecord.h"
#include "net/EndpointTable.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ContactStore.h"
#include "platform/services/NamedImageCache.h"
#include "platform/services/RemoteImageLoader.h"
#include "shell/MessageListFile.h"
#include "store/EIOperationManager.h"
#include "store/UserInfoHelper.h"
#include "store/YGPCache.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "ui/EntityClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <functional>

namespace {
// No file may grow past this while the disk is "full": every writer's file is longer.
constexpr rlim_t kRoomLeft = 100;

// One writer of a stored file: the file, and a write of its first or its second version (each
// long enough to meet the full disk), which returns once the file is written or given up.
struct StoredFileWriter {
    // A function rather than a string, because Qt Test calls the _data function once, before
    // init() has run for any row; the path is worked out inside the row, after its state has been
    // reset.
    std::function<QString()> path;
    std::function<void(int version)> write;
};

// A missing file gives a marker text instead of empty bytes, so a file that was deleted and one
// that was cut to nothing both differ from the old content.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Hidden files are listed too, so a temporary file left under a dot name is noticed; the fixed
// name order lets two listings be compared directly.
QStringList filesBeside(const QString& path) {
    return QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A picture that PNG cannot make small: a gradient of its version's colour.
QImage gradientPicture(int version) {
    QImage image(48, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 48, 48);
    // Only the start colour depends on the version, red for 1 and blue for 2, which is enough to
    // make the two encoded files differ.
    gradient.setColorAt(0, version == 1 ? Qt::red : Qt::blue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// One repeat is 7 bytes in UTF-8 (3 + 1 + 3), so 40 of them make 280 bytes, well past the 100
// allowed. Both versions have the same length and differ only in the digit, so a comparison of
// sizes could not tell them apart.
QString versionText(int version) {
    return QStringLiteral("第%1版").arg(version).repeated(40);
}

const QString kPictureKey = QStringLiteral("https://image.nestwick.example/head.png");
} // namespace

// QTest::addColumn and QFETCH carry the struct through Qt's metatype system, which needs this
// declaration; it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StoredFileWriter)

// Every file the app keeps is written whole or not at all: on a full disk (writes taken only in
// part, as a file size limit makes them) the previous file stays as it was, with no new file left
// beside it, and the log names the file and the reason. Once there is room again the same write
// goes through.
class FullDiskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void theOldFileStaysWhole_data() {
        QTest::addColumn<StoredFileWriter>("writer");
        QTest::newRow("message list")
            << StoredFileWriter{MessageListFile::path, [](int version) {
                                    QVariantList messages;
                                    // Version 1 writes 5 messages and version 2 writes 10, so the
                                    // second list is the longer one.
                                    for (int i = 0; i < 5 * version; ++i)
                                        messages << QVariantMap{{"msg", versionText(version)}, {"type", "9"}};
                                    MessageListFile().write(messages);
                                }};
        QTest::newRow("login record") << StoredFileWriter{
            []() -> QString { return UserDefaults::standardUserDefaults()->filePath(); },
            [](int version) {
                UserInfoHelper::share()->saveUserInfoWith(
                    {{"user", QVariantMap{{"id", version}, {"username", versionText(version)}}},
                     {"bind", QVariantList{}}});
            }};
        QTest::newRow("contacts") << StoredFileWriter{ContactStore::filePath, [](int version) {
                                                          ContactSaveRequest request;
                                                          Contact contact;
                                                          contact.givenName = versionText(version);
                                                          contact.phoneNumbers = {{"东门", "0571880010"}};
                                                          request.addContact(contact);
                                                          ContactStore::shared()->executeSaveRequest(request);
                                                      }};
        QTest::newRow("search history")
            << StoredFileWriter{SearchRecord::path, [](int version) {
                                    SearchRecord::write(QStringList(10, versionText(version)));
                                }};
        QTest::newRow("endpoint file") << StoredFileWriter{
            []() -> QString { return DataRoot::filePath(QStringLiteral("endpoints.json")); },
            [](int version) {
                // The port carries the version, 1001 or 1002; the table is changed first and then
                // saved as a whole.
                EndpointTable::setServer(EndpointTable::Server::Base, QStringLiteral("127.0.0.1"),
                                         quint16(1000 + version));
                EndpointTable::save(DataRoot::filePath(QStringLiteral("endpoints.json")));
            }};
        QTest::newRow("documents file") << StoredFileWriter{
            []() -> QString { return DataRoot::documents() + QStringLiteral("/notes.txt"); },
            [](int version) { EntityClass::writeFile(versionText(version), QStringLiteral("notes.txt")); }};
        QTest::newRow("key-value cache") << StoredFileWriter{
            []() -> QString {
                // The cache names its file by the encoded key, so the test asks the cache for the
                // name instead of building it.
                const QString file = YGPCache::encodedKey(kPictureKey);
                return QDir(DataRoot::caches()).filePath(QStringLiteral("YLCache/") + file);
            },
            [](int version) {
                YGPCache::sharedCache()->setDataToDiskWithData(versionText(version).toUtf8(), kPictureKey);
                YGPCache::sharedCache()->isDataExistOnDiskForKey(kPictureKey); // waits for the disk queue
            }};
        QTest::newRow("saved picture") << StoredFileWriter{
            []() -> QString { return DataRoot::documents() + QStringLiteral("/photo.png"); },
            [](int version) {
                EIOperationManager* manager = EIOperationManager::defaultManager();
                manager->saveImage(gradientPicture(version),
                                   DataRoot::documents() + QStringLiteral("/photo.png"), {});
                // Keeps the promise of StoredFileWriter: the function returns only after the
                // picture is written or given up, while the size limit still holds.
                manager->waitUntilWritten();
            }};
        QTest::newRow("named picture") << StoredFileWriter{
            []() -> QString {
                return NamedImageCache::getCacheImagePathWithName(QStringLiteral("/head/7.png"));
            },
            [](int version) {
                NamedImageCache::cacheImageIntoFileWithName(QStringLiteral("/head/7.png"),
                                                            gradientPicture(version));
            }};
        QTest::newRow("downloaded picture") << StoredFileWriter{
            []() -> QString { return RemoteImageLoader::shared()->cachePathForKey(kPictureKey); },
            [](int version) {
                RemoteImageLoader::shared()->storeImage(gradientPicture(version), {}, kPictureKey);
            }};
    }
    void theOldFileStaysWhole() {
        QFETCH(StoredFileWriter, writer);
        writer.write(1);
        const QString path = writer.path();
        const QByteArray before = fileBytes(path);
        const QStringList files = filesBeside(path);
        // A file of 100 bytes or less could be rewritten within the limit, and the row would prove
        // nothing.
        QVERIFY2(QFileInfo(path).size() > qint64(kRoomLeft), qPrintable(path));

        // Capturing starts after the first write, so the messages checked below come from the
        // write that met the limit.
        LogCapture log("nestwick.store");
        {
            // The limit is held by this object for the inner block only; the comparisons and the
            // last write come after it has ended.
            const FileSizeLimit full(kRoomLeft);
            QVERIFY(full.active());
            writer.write(2);
        }
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(filesBeside(path), files);
        const QString line = QStringLiteral("stored file %1 not written: ").arg(path);
        QVERIFY2(log.text().contains(line), qPrintable(log.text()));
        // "File too large" is the system's text for EFBIG, the error of a write past the file size
        // limit, so the log must give the real cause.
        QVERIFY2(log.text().contains(QStringLiteral("File too large; the previous file stays")),
                 qPrintable(log.text()));

        writer.write(2);
        // Also shows that version 2 really differs from version 1; otherwise the unchanged bytes
        // after the failed write would have meant nothing.
        QVERIFY(fileBytes(path) != before);
        QCOMPARE(filesBeside(path), files);
    }
};

NW_TEST(FullDiskTest)
#include "FullDiskTest.moc"
