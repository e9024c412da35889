#include "ComponentsScenes.h"

#include "EIImagePickerDelegate.h"
#include "LSBigImageViewController.h"
#include "LSHandleWriteViewController.h"
#include "LSLargeImageViewController.h"
#include "platform/foundation/ImageData.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"

#include <QImageReader>
#include <QLabel>
#include <QVariantList>

namespace {

// The first pictures of the photo library (its videos left out), as a page holds the pictures a
// resident picked there.
QVariantList libraryPictures(int count) {
    QVariantList pictures;
    const int side = Screen::pictureSide();
    for (const QString& path : ImagePickerController().items()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage picture = ImageData::read(reader, QSize(side, side));
        if (!picture.isNull()) pictures << picture;
        if (pictures.size() == count) break;
    }
    return pictures;
}

ViewController* bigImageViewer() {
    auto* page = new LSBigImageViewController;
    // The opening page's thumbnail: the first picture, shown large. It goes with the viewer.
    auto* thumbnail = new QLabel;
    QObject::connect(page, &QObject::destroyed, thumbnail, &QObject::deleteLater);
    QVariantList pictures = libraryPictures(ComponentsScenes::kBigImageCount);
    if (!pictures.isEmpty()) {
        thumbnail->setPixmap(QPixmap::fromImage(pictures.first().value<QImage>()));
        // The list holds the thumbnail's picture as the thumbnail has it, so a deletion finds it.
        pictures.first() = thumbnail->pixmap().toImage();
    }
    page->setImageView(thumbnail);
    page->setImagesArray(pictures);
    return page;
}

} // namespace

void registerComponentsScenes() {
    using namespace ComponentsScenes;
    Storyboard::registerScene(kLargeImage, [] {
        auto* page = new LSLargeImageViewController;
        page->setImageUrl(kLargeImagePath);
        return page;
    });
    Storyboard::registerScene(kBigImage, bigImageViewer);
    Storyboard::registerSceneClass<LSHandleWriteViewController>(kHandleWrite);
    Storyboard::registerSceneClass<EIImagePickerDelegate>(kImagePicker);
}
