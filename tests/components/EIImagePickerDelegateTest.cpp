/*
 * Runs the picker wrapper against a temporary folder set as the photo library, holding one picture
 * and one video. A single data-driven test presents the picker from a page in a shown window, then
 * picks an item by index or cancels. The wrapper's two callbacks record into local variables,
 * which are compared with the row's expected counts once the picker has gone.
 */
#include "components/EIImagePickerDelegate.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The picker wrapper: a picture goes to the completion callback as picked, a video to nobody,
// a cancel to the cancel callback; the picker closes every time.
class EIImagePickerDelegateTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void answers_data() {
        QTest::addColumn<int>("item"); // -1: the bar's cancel
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("cancels");
        // Items in name order: "a.png", "clip.mp4".
        QTest::newRow("picture") << 0 << 1 << 0;
        QTest::newRow("video") << 1 << 0 << 0;
        QTest::newRow("cancel") << -1 << 0 << 1;
    }
    void answers() {
        QFETCH(int, item);
        QFETCH(int, pictures);
        QFETCH(int, cancels);
        QTemporaryDir library;
        // The sides differ, so a picture cropped to a square would fail the size check at the end.
        QImage wide(80, 40, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(library.filePath("a.png")));
        QFile video(library.filePath("clip.mp4"));
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("not really a video");
        video.close();
        ImagePickerController::setPhotoLibraryFolder(library.path());

        Window window;
        auto* page = new ViewController;
        window.setRootViewController(page);
        window.show();
        EIImagePickerDelegate wrapper;
        QList<QSize> picked;
        int cancelled = 0;
        wrapper.setImagePickerCompletionBlock([&](const QImage& image) { picked.append(image.size()); });
        wrapper.setImagePickerCancelBlock([&] { ++cancelled; });
        wrapper.presentFromController(page, ImagePickerController::SourceType::SavedPhotosAlbum);
        QTRY_COMPARE(page->presentedViewController(), wrapper.imagePicker());
        QCOMPARE(wrapper.imagePicker()->sourceType(), ImagePickerController::SourceType::SavedPhotosAlbum);

        if (item < 0)
            wrapper.imagePicker()->cancel();
        else
            QVERIFY(wrapper.imagePicker()->pickItem(item));
        // The counts are read only after the page has stopped presenting, so a callback that ran
        // during the dismissal is already included.
        QTRY_VERIFY(!page->presentedViewController());
        QCOMPARE(picked.size(), pictures);
        // first() needs a non-empty list, so the size is compared only in rows that expect a
        // picture.
        if (pictures) QCOMPARE(picked.first(), QSize(80, 40)); // the whole picture, not cut
        QCOMPARE(cancelled, cancels);
    }
};

NW_TEST(EIImagePickerDelegateTest)
#include "EIImagePickerDelegateTest.moc"
