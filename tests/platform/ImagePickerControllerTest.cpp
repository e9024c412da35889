/*
 * Fills a temporary folder with small pictures, a video and a text file, points the picker at it,
 * and picks items by button or by index. The folder is a static setting of the picker, so it is
 * set before a picker is made, and init sets it anew for each test. Picks and cancels come back
 * through a recording delegate, while pictures that cannot be read show up as an error in
 * ProgressHUD. Items are addressed by their place in name order, so the file names decide what an
 * index means.
 */
#include "platform/services/ImagePickerController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The suffix of `path` picks the format, so the same helper writes PNG and JPEG. For an 80 by 40
// picture, columns 0 to 19 are black.
void writeImage(const QString& path, const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The left quarter in black, so that a cut to the middle can be told from the whole.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 4; ++x)
            image.setPixelColor(x, y, Qt::black);
    // QVERIFY returns from this helper alone: a failed save is recorded as a failure, but the
    // calling function goes on.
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

// A PNG file of only a header naming a picture of `side` by `side` pixels: too large for Qt to
// decode, and no pixels to decode anyway.
QByteArray pngHeaderOnly(quint32 side) {
    // The CRC-32 that PNG asks for, worked bit by bit: it starts with all bits set and is inverted
    // at the end. A decoder may reject a chunk whose sum is wrong before it looks at the picture's
    // size.
    auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            // Where char is signed, a byte from 0x80 up would spread ones over the upper bits of
            // the sum; the cast prevents that.
            crc ^= quint8(byte);
            // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in without a branch.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    auto bigEndian = [](quint32 value) -> QByteArray {
        QByteArray bytes(4, '\0');
        // The highest byte goes first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i));
        return bytes;
    };
    auto chunk = [&](const QByteArray& type, const QByteArray& data) -> QByteArray {
        // The length counts the data alone, while the checksum covers the type as well. An empty
        // chunk such as IEND still takes 12 bytes.
        return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
    };
    // Width, height, then 8 bits a channel, colour type RGB, and zeros for compression, filter and
    // interlacing. The explicit length 5 is needed because the zeros would otherwise end the
    // string early.
    const QByteArray header = bigEndian(side) + bigEndian(side) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IEND", {});
}

} // namespace

// The photo picker over a folder that stands for the phone's photo library.
class ImagePickerControllerTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_library;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_library = std::make_unique<QTemporaryDir>();
        // Written out of name order, so that the order of the items is the picker's own work. By
        // name, a.png is item 0, b_wide.jpg item 1 and clip.mp4 item 2.
        writeImage(m_library->filePath("b_wide.jpg"), Qt::red, QSize(80, 40));
        writeImage(m_library->filePath("a.png"), Qt::green, QSize(20, 20));
        QFile video(m_library->filePath("clip.mp4"));
        QVERIFY(video.open(QIODevice::WriteOnly));
        // The content is plain text, so the clip cannot be offered for what it holds, and picking
        // it must not depend on decoding it.
        video.write("not really a video");
        video.close();
        QFile notes(m_library->filePath("notes.txt"));
        // Opening for writing creates the file, which is enough: it must be left out of the items.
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

        // No such folder was created: a folder that does not exist must give the empty notice, not
        // an error.
        ImagePickerController::setPhotoLibraryFolder(m_library->filePath("empty"));
        ImagePickerController empty;
        empty.loadViewIfNeeded();
        QVERIFY(empty.view()->findChild<QLabel*>("imagePickerEmpty"));
    }

    void cameraIsThereOnlyWhenSaid() {
        using Source = ImagePickerController::SourceType;
        QVERIFY(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
        QVERIFY(ImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum));
        // The variable and the setter are tried apart: the variable is unset again before the
        // setter is called, so the last check rests on the setter alone. The answer must be worked
        // out at each call, as it changes in between.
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
        // True means the pick was accepted, not that the delegate has been told. The recorder is
        // shared with the first picker, so its count stays at 1 until the choice is made.
        QVERIFY(editing.pickItem(1));
        QCOMPARE(recorder.picked.size(), 1); // the editing step comes first
        QWidget* editor = editing.view()->findChild<QWidget*>("imagePickerEditor");
        QVERIFY(editor);
        QTest::mouseClick(editor->findChild<QPushButton*>("imagePickerChoose"), Qt::LeftButton);
        QCOMPARE(recorder.picked.size(), 2);
        const QImage cut = recorder.picked.last().value(ImagePickerController::EditedImage).value<QImage>();
        // The square's side is the shorter side, 40, and it starts at (80 - 40) / 2 = 20, just
        // past the black columns 0 to 19.
        QCOMPARE(cut.size(), QSize(40, 40));
        // The black quarter was cut off: the left edge is red (near it, as the file is a JPEG).
        const QColor edge = cut.pixelColor(0, cut.height() / 2);
        QVERIFY2(edge.red() > 150 && edge.green() < 80 && edge.blue() < 80, qPrintable(edge.name()));
        QCOMPARE(recorder.picked.last().value(ImagePickerController::OriginalImage).value<QImage>().size(),
                 QSize(80, 40));
        // The choice has been handed over, so a second one has nothing to act on and must be
        // refused.
        QVERIFY(!editing.choose());
    }

    // A file Qt cannot decode, or one too large to, is said and picks nothing; a large photo is
    // decoded no larger than the screen's pixels.
    void unreadableAndLargePictures() {
        QTemporaryDir library;
        QFile broken(library.filePath("a_broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("no picture at all");
        broken.close();
        QFile huge(library.filePath("b_huge.png"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The whole file is 45 bytes, yet its header claims 100000 by 100000 pixels, about 40 GB
        // at 4 bytes each.
        huge.write(pngHeaderOnly(100000));
        huge.close();
        writeImage(library.filePath("c_large.jpg"), Qt::red, QSize(3000, 1500));
        ImagePickerController::setPhotoLibraryFolder(library.path());

        PickerRecorder recorder;
        ImagePickerController picker;
        picker.setDelegate(&recorder);
        for (int item : {0, 1}) {
            // Clears the error of the previous round; otherwise the second item could pass on the
            // first one's message.
            ProgressHUD::dismiss();
            QVERIFY(!picker.pickItem(item));
            QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
            QCOMPARE(ProgressHUD::status(), ImagePickerController::kUnreadablePicture);
        }
        QVERIFY(recorder.picked.isEmpty());
        QVERIFY(picker.pickItem(2));
        // The limit is two pixels for each point of the screen's longer side. With 667 points it
        // would be 1334, and the 3000 by 1500 photo would come out as 1334 by 667.
        const int side = 2 * qMax(Screen::width(), Screen::height());
        // Were the limit 3000 or more, the photo would need no shrinking and the size check below
        // would prove nothing.
        QVERIFY(side < 3000);
        QCOMPARE(recorder.picked.last().value(ImagePickerController::OriginalImage).value<QImage>().size(),
                 QSize(3000, 1500).scaled(side, side, Qt::KeepAspectRatio));
    }

    // A phone's full-resolution photo (36 megapixels: more than Qt decodes at full size within its
    // allocation limit) is taken, decoded no larger than the screen's pixels.
    void aPhoneSizedPhotoIsTaken() {
        const QSize photo(7360, 4912);
        // Makes sure the photo really is over the limit, which Qt gives in megabytes: 7360 × 4912
        // × 4 is 144,609,280 bytes, against 134,217,728 for a limit of 128. The 64-bit types keep
        // the shift from overflowing at limits of 2048 and up.
        QVERIFY(qint64(photo.width()) * photo.height() * 4 > (qint64(QImageReader::allocationLimit()) << 20));
        QTemporaryDir library;
        QFile file(library.filePath("photo.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TestSupport::plainPng(QColor(30, 120, 200), photo));
        file.close();
        // One plain colour packs into under a megabyte, so the file's size says nothing about the
        // memory its pixels need.
        QVERIFY(file.size() < 1 << 20);
        ImagePickerController::setPhotoLibraryFolder(library.path());

        PickerRecorder recorder;
        ImagePickerController picker;
        picker.setDelegate(&recorder);
        ProgressHUD::dismiss();
        QVERIFY(picker.pickItem(0));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Hidden);
        // `value(0)` gives an empty map if nothing was picked, so the size check fails in an
        // orderly way where `first()` would assert.
        const QImage original =
            recorder.picked.value(0).value(ImagePickerController::OriginalImage).value<QImage>();
        const int side = 2 * qMax(Screen::width(), Screen::height());
        QCOMPARE(original.size(), photo.scaled(side, side, Qt::KeepAspectRatio));
        QCOMPARE(original.pixelColor(original.width() / 2, original.height() / 2), QColor(30, 120, 200));
    }

    void videosAndCancel() {
        PickerRecorder recorder;
        ImagePickerController picker;
        picker.setAllowsEditing(true);
        picker.setDelegate(&recorder);
        // Editing is on, yet a video skips that step and is reported at once, by its file's URL.
        QVERIFY(picker.pickItem(2));
        QCOMPARE(recorder.picked.size(), 1);
        QCOMPARE(recorder.picked.first().value(ImagePickerController::MediaType).toString(),
                 ImagePickerController::kUTTypeMovie);
        QCOMPARE(recorder.picked.first().value(ImagePickerController::MediaURL).toUrl(),
                 QUrl::fromLocalFile(m_library->filePath("clip.mp4")));
        // Three items end at index 2; an index past them is refused.
        QVERIFY(!picker.pickItem(3));

        picker.loadViewIfNeeded();
        QTest::mouseClick(picker.view()->findChild<QPushButton*>("imagePickerCancel"), Qt::LeftButton);
        QCOMPARE(recorder.cancels, 1);
    }
};

NW_TEST(ImagePickerControllerTest)

#include "ImagePickerControllerTest.moc"
