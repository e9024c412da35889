/*
 * Checks saving an image to a path through the shared manager, whose callback reports whether the
 * file was written. The tests collect each callback's answer in a list, so a missing, extra or
 * misordered call fails as surely as a wrong answer. One test overlaps two saves to the same path,
 * the other saves into a folder that does not exist yet.
 */
#include "store/EIOperationManager.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {
QImage picture(const QColor& colour) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
} // namespace

class EIOperationManagerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void onePendingWritePerPath() {
        const QString path = TestSupport::dataRoot() + QStringLiteral("/head.png");
        QList<bool> first, second;
        EIOperationManager* manager = EIOperationManager::defaultManager();
        manager->saveImage(picture(Qt::red), path, [&](bool written) { first << written; });
        // Started while the red save is still pending, so it is refused; the two colours show
        // which save reached the file.
        manager->saveImage(picture(Qt::blue), path, [&](bool written) { second << written; });
        QCOMPARE(second, QList<bool>{false}); // at once, on this thread
        // QTRY_COMPARE processes events while it waits, so a result that arrives later can still
        // be delivered.
        QTRY_COMPARE(first, QList<bool>{true});
        QCOMPARE(QImage(path).pixelColor(0, 0), QColor(Qt::red)); // the second never wrote
        // Finished: the path takes a new write.
        manager->saveImage(picture(Qt::blue), path, [&](bool written) { second << written; });
        QTRY_COMPARE(second, (QList<bool>{false, true}));
        QCOMPARE(QImage(path).pixelColor(0, 0), QColor(Qt::blue));
    }

    void aFailedWriteReportsFalse() {
        const QString path = TestSupport::dataRoot() + QStringLiteral("/no/such/folder/head.png");
        QList<bool> results;
        EIOperationManager::defaultManager()->saveImage(picture(Qt::red), path,
                                                        [&](bool written) { results << written; });
        QTRY_COMPARE(results, QList<bool>{false});
        QVERIFY(!QFileInfo::exists(path));
        // The failed write is no longer pending.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Same path, its folder now made: the list still holds the earlier false, so success reads
        // as false, true.
        EIOperationManager::defaultManager()->saveImage(picture(Qt::red), path,
                                                        [&](bool written) { results << written; });
        QTRY_COMPARE(results, (QList<bool>{false, true}));
    }
};

NW_TEST(EIOperationManagerTest)
#include "EIOperationManagerTest.moc"
