#include "platform/services/ImagePickerController.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeImage(const QString& path, const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The left quarter in black, so that a cut to the middle can be told from the whole.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 4; ++x)
            image.setPixelColor(x, y, Qt::black);
    QVERIFY(image.save(path));
}

// What the picker told its delegate.
struct PickerRecorder : QObject, ImagePickerControllerDelegate {
    QList<QVariantMap> picked;
    int cancels = 0;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController*,
                                                            const QVariantMap& info) override {
        picked.append(info);
    }
    void imagePickerControllerDidCancel(ImagePickerController*) override { ++cancels; }
};

} // namespace

// The photo picker over a folder that stands for the phone's photo library.
class ImagePickerControllerTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_library;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_library = std::make_unique<QTemporaryDir>();
        writeImage(m_library->filePath("b_wide.jpg"), Qt::red, QSize(80, 40));
        writeImage(m_library->filePath("a.png"), Qt::green, QSize(20, 20));
        QFile video(m_library->filePath("clip.mp4"));
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write("not really a video");
        video.close();
        QFile notes(m_library->filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        ImagePickerController::setPhotoLibraryFolder(m_library->path());
    }

    void sourcesOfferThePicturesAndVideos() {
        ImagePickerController library;
        QCOMPARE(library.items(),
                 (QStringList{m_library->filePath("a.png"), m_library->filePath("b_wide.jpg"),
                              m_library->filePath("clip.mp4")}));
        library.loadViewIfNeeded();
        QCOMPARE(library.view()->findChildren<QPushButton*>("imagePickerItem").size(), 3);
        QCOMPARE(library.view()->findChild<QLabel*>("imagePickerTitle")->text(), QStringLiteral("照片"));

        ImagePickerController camera;
        camera.setSourceType(ImagePickerController::SourceType::Camera);
        QCOMPARE(camera.items().size(), 2); // the camera takes no videos
        camera.loadViewIfNeeded();
        QCOMPARE(camera.view()->findChild<QLabel*>("imagePickerTitle")->text(), QStringLiteral("拍照"));

        ImagePickerController::setPhotoLibraryFolder(m_library->filePath("empty"));
        ImagePickerController empty;
        empty.loadViewIfNeeded();
        QVERIFY(empty.view()->findChild<QLabel*>("imagePickerEmpty"));
    }

    void cameraIsThereOnlyWhenSaid() {
        using Source = ImagePickerController::SourceType;
        QVERIFY(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
        QVERIFY(ImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum));
        qputenv(ImagePickerController::kCameraVariable, "1");
        QVERIFY(ImagePickerController::isSourceTypeAvailable(Source::Camera));
        qunsetenv(ImagePickerController::kCameraVariable);
        QVERIFY(!ImagePickerController::isSourceTypeAvailable(Source::Camera));
        ImagePickerController::setCameraAvailable(true);
        QVERIFY(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    }

    // A tap on a picture gives it whole; with editing, "选取" adds the centred square.
    void picturesComeWholeOrCut() {
        PickerRecorder recorder;
        ImagePickerController picker;
        picker.setDelegate(&recorder);
        picker.loadViewIfNeeded();
        QTest::mouseClick(picker.view()->findChildren<QPushButton*>("imagePickerItem").at(1), Qt::LeftButton);
        QCOMPARE(recorder.picked.size(), 1);
        const QVariantMap whole = recorder.picked.first();
        QCOMPARE(whole.value(ImagePickerController::MediaType).toString(),
                 ImagePickerController::kUTTypeImage);
        QCOMPARE(whole.value(ImagePickerController::OriginalImage).value<QImage>().size(), QSize(80, 40));
        QVERIFY(!whole.contains(ImagePickerController::EditedImage));

        ImagePickerController editing;
        editing.setAllowsEditing(true);
        editing.setDelegate(&recorder);
        editing.loadViewIfNeeded();
        QVERIFY(editing.pickItem(1));
        QCOMPARE(recorder.picked.size(), 1); // the editing step comes first
        QWidget* editor = editing.view()->findChild<QWidget*>("imagePickerEditor");
        QVERIFY(editor);
        QTest::mouseClick(editor->findChild<QPushButton*>("imagePickerChoose"), Qt::LeftButton);
        QCOMPARE(recorder.picked.size(), 2);
        const QImage cut = recorder.picked.last().value(ImagePickerController::EditedImage).value<QImage>();
        QCOMPARE(cut.size(), QSize(40, 40));
        // The black quarter was cut off: the left edge is red (near it, as the file is a JPEG).
        const QColor edge = cut.pixelColor(0, cut.height() / 2);
        QVERIFY2(edge.red() > 150 && edge.green() < 80 && edge.blue() < 80, qPrintable(edge.name()));
        QCOMPARE(recorder.picked.last().value(ImagePickerController::OriginalImage).value<QImage>().size(),
                 QSize(80, 40));
        QVERIFY(!editing.choose());
    }

    void videosAndCancel() {
        PickerRecorder recorder;
        ImagePickerController picker;
        picker.setAllowsEditing(true);
        picker.setDelegate(&recorder);
        QVERIFY(picker.pickItem(2));
        QCOMPARE(recorder.picked.size(), 1);
        QCOMPARE(recorder.picked.first().value(ImagePickerController::MediaType).toString(),
                 ImagePickerController::kUTTypeMovie);
        QCOMPARE(recorder.picked.first().value(ImagePickerController::MediaURL).toUrl(),
                 QUrl::fromLocalFile(m_library->filePath("clip.mp4")));
        QVERIFY(!picker.pickItem(3));

        picker.loadViewIfNeeded();
        QTest::mouseClick(picker.view()->findChild<QPushButton*>("imagePickerCancel"), Qt::LeftButton);
        QCOMPARE(recorder.cancels, 1);
    }
};

NW_TEST(ImagePickerControllerTest)

#include "ImagePickerControllerTest.moc"
