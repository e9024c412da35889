// The custom request's photo strip: the sources, the picked photo and the thumbnails.

#include "LSGoodsViewController.h"

#include "platform/foundation/ImageData.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "ui/LSCurrentImage.h"
#include "ui/PVValidatieTool.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kFromLibrary = QStringLiteral("从相册中选择");
const QString kFromCamera = QStringLiteral("拍照");
const QString kSheetCancel = QStringLiteral("取消");
const QString kCameraRefused = QStringLiteral("请到设置->隐私->相机里面把相机权限打开!");
// The thumbnails stand on the strip's foot, leaving room above for the delete buttons.
constexpr int kThumbnailTop = 53 - LSGoodsViewController::kThumbnailSide;
} // namespace

// saveImage() refuses a picture once this many are stored and hides the add button when the number
// is reached, so the strip and the submitted list follow the same limit.
int LSGoodsViewController::photoLimit() {
    return PVValidatieTool::isDevese4() ? kMaxPhotosSmallScreen : kMaxPhotos;
}

// The labels come in m_photos order. Entries without a label are skipped, so an index here equals
// the index in m_photos only while each entry has its label.
QList<QLabel*> LSGoodsViewController::thumbnails() const {
    QList<QLabel*> shown;
    for (const Photo& photo : m_photos)
        if (photo.thumbnail) shown << photo.thumbnail;
    return shown;
}

QList<QPushButton*> LSGoodsViewController::deleteButtons() const {
    QList<QPushButton*> shown;
    for (const Photo& photo : m_photos)
        if (photo.close) shown << photo.close;
    return shown;
}

// addImage() only presents a sheet or an alert, so firstEdit() runs on each call, also when the
// limit alert appears or the user backs out without choosing a picture.
void LSGoodsViewController::addPhoto() {
    addImage();
    firstEdit();
}

void LSGoodsViewController::addImage() {
    if (m_imagesArray.size() >= kMaxPhotos) {
        auto* alert = AlertController::alertControllerWithTitle(
            QStringLiteral("提醒"), QStringLiteral("图片最多只能上传五张"), AlertController::Style::Alert);
        alert->addAction(AlertAction(QStringLiteral("确定"), AlertAction::Style::Cancel));
        presentViewController(alert, true);
        return;
    }
    closeKeyboard();
    auto* sheet = AlertController::alertControllerWithTitle(QStringLiteral("上传图片"), QString(),
                                                            AlertController::Style::ActionSheet);
    // The sheet's actions run after this method has returned, when the page may already be gone.
    // The QPointer then reads null and the action does nothing.
    const QPointer<LSGoodsViewController> self(this);
    sheet->addAction(AlertAction(kFromLibrary, AlertAction::Style::Default, [self] {
        if (self) self->openPicker(ImagePickerController::SourceType::PhotoLibrary);
    }));
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera)) {
        sheet->addAction(AlertAction(kFromCamera, AlertAction::Style::Default, [self] {
            if (!self) return;
            // The permission is read when the action is tapped, not when the sheet is built. Only
            // Denied and Restricted stop here with the hint; with another status the camera picker
            // opens.
            const auto access = ImagePickerController::cameraAuthorizationStatus();
            if (access == ImagePickerController::CameraAuthorization::Denied ||
                access == ImagePickerController::CameraAuthorization::Restricted) {
                LSRequestObj::showAlertViewWith(kCameraRefused);
                return;
            }
            self->openPicker(ImagePickerController::SourceType::Camera);
        }));
    }
    sheet->addAction(AlertAction(kSheetCancel, AlertAction::Style::Cancel));
    // Over the tab bar controller's view where there is one, so the sheet covers the bottom bar.
    ViewController* host = tabBarController();
    (host ? host : static_cast<ViewController*>(this))->presentViewController(sheet, true);
}

void LSGoodsViewController::openPicker(ImagePickerController::SourceType source) {
    auto* picker = new ImagePickerController;
    picker->setSourceType(source);
    // With editing on, the picker can hand back an edited picture, which the finish callback
    // prefers to the original.
    picker->setAllowsEditing(true);
    picker->setDelegate(this);
    ViewController* host = navigationController();
    (host ? host : static_cast<ViewController*>(this))->presentViewController(picker, true);
}

// Shrinks a picture wider than the screen to the screen's width, keeping its proportions, then
// recompresses it. For a screen of 375, a photo of 3000 x 4000 gets the height 4000 * 375 / 3000 =
// 500. A narrower one keeps its size. The division is done in double, and qMax keeps a very flat
// picture at least 1 high.
QImage LSGoodsViewController::preparedPhoto(const QImage& picked) {
    if (picked.isNull()) return {};
    QImage photo = picked;
    const int screen = Screen::width();
    if (photo.width() > screen)
        photo = LSCurrentImage::imageWithImageSimple(
            photo, QSize(screen, qMax(1, qRound(double(photo.height()) * screen / photo.width()))));
    // Encoding at 0.5 and decoding again puts the compression loss into the stored picture itself.
    // If the decoding fails, the merely resized photo is kept.
    const QImage decoded = ImageData::imageWithData(ImageData::jpegData(photo, 0.5));
    return decoded.isNull() ? photo : decoded;
}

void LSGoodsViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                                               const QVariantMap& info) {
    QImage picked = info.value(ImagePickerController::EditedImage).value<QImage>();
    if (picked.isNull()) picked = info.value(ImagePickerController::OriginalImage).value<QImage>();
    const QImage photo = preparedPhoto(picked);
    const QPointer<LSGoodsViewController> self(this);
    // The photo is prepared before the dismissal and captured by value, so the completion doesn't
    // depend on the picker. Saving waits for that completion, and a picture that came out null is
    // dropped without a message.
    picker->dismissViewControllerAnimated(true, [self, photo] {
        if (self && !photo.isNull()) self->saveImage(photo);
    });
}

void LSGoodsViewController::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
}

// Moves a thumbnail and its delete button as one unit, where x is the thumbnail's left edge.
// saveImage() and closeIconAction() both place through here, which keeps the two aligned.
void LSGoodsViewController::placePhoto(const Photo& photo, int x) {
    if (photo.thumbnail) photo.thumbnail->move(x, kThumbnailTop);
    // The delete button sits over the thumbnail's top right corner, at (width - 15, -10) from it.
    if (photo.close) photo.close->move(x + kThumbnailSide - 15, kThumbnailTop - 10);
}

// The scrollable width ends 30 beyond the add button: at x 200 with a width of 50 it is 280. It
// reads the button's present place, so call it after the button has moved.
void LSGoodsViewController::updateContentWidth() {
    const QRect add = m_addPictureBtn->geometry();
    m_mScrollView->setContentSize(QSizeF(add.x() + add.width() + 30, m_mScrollView->height()));
}

// Adds one picture to m_imagesArray and one entry to m_photos. Both lists must grow and shrink
// together, because closeIconAction() uses one index for both and the submission sends
// m_imagesArray.
void LSGoodsViewController::saveImage(const QImage& image) {
    if (image.isNull() || m_imagesArray.size() >= photoLimit() || !m_mScrollView) return;
    m_imagesArray.append(image);
    QWidget* strip = m_mScrollView->contentView();
    // The new thumbnail takes the add button's place, so this x has to be read before the button
    // moves on further down.
    const int x = m_addPictureBtn->x();

    Photo photo;
    photo.thumbnail = new QLabel(strip);
    photo.thumbnail->setObjectName(QStringLiteral("photoThumbnail"));
    photo.thumbnail->resize(kThumbnailSide, kThumbnailSide);
    photo.thumbnail->setAlignment(Qt::AlignCenter);
    const QImage small = LSCurrentImage::imageWithImageSimple(image, QSize(kThumbnailSide, kThumbnailSide));
    photo.thumbnail->setPixmap(QPixmap::fromImage(small).scaled(
        QSize(kThumbnailSide, kThumbnailSide), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Qt doesn't show a child by itself when it is added to a parent that is already visible.
    photo.thumbnail->show();
    photo.close = new QPushButton(strip);
    photo.close->setObjectName(QStringLiteral("photoDelete"));
    photo.close->resize(kDeleteSide, kDeleteSide);
    photo.close->setFlat(true);
    photo.close->setFocusPolicy(Qt::NoFocus);
    photo.close->setIcon(QIcon(Image::named(QStringLiteral("repair_deleteImage"))));
    photo.close->setIconSize(QSize(kDeleteSide - 10, kDeleteSide - 10));
    photo.close->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    // The handler captures the button and not its index, since indexes shift with each deletion.
    // closeIconAction() looks the index up at the time of the tap.
    QPushButton* close = photo.close;
    connect(close, &QPushButton::clicked, this, [this, close] { closeIconAction(close); });
    photo.close->show();
    photo.close->raise();
    placePhoto(photo, x);
    m_photos.append(photo);

    // The button moves even when it is about to be hidden. At the limit the content width is left
    // as it is, as nothing follows the last thumbnail.
    m_addPictureBtn->move(x + kThumbnailSide + kPhotoGap, kThumbnailTop);
    if (m_imagesArray.size() >= photoLimit())
        m_addPictureBtn->hide();
    else
        updateContentWidth();
}

void LSGoodsViewController::closeIconAction(QPushButton* sender) {
    int n = -1;
    for (int i = 0; i < m_photos.size(); ++i)
        if (m_photos.at(i).close == sender) n = i;
    if (n < 0 || n >= m_imagesArray.size()) return;
    // The add button takes the last thumbnail's place; every later thumbnail takes the place of
    // the one before it.
    if (const QLabel* last = m_photos.last().thumbnail) m_addPictureBtn->move(last->x(), kThumbnailTop);
    // Going from the back, each photo reads its predecessor's place before that one moves. With
    // thumbnails at 0, 60 and 120 and the first deleted, the third goes to 60 and then the second
    // to 0. From the front, the second would go to 0 and the third would follow it there.
    for (int i = int(m_photos.size()) - 1; i > n; --i)
        if (const QLabel* before = m_photos.at(i - 1).thumbnail) placePhoto(m_photos.at(i), before->x());
    const Photo gone = m_photos.takeAt(n);
    // The tapped button goes once its tap has been handled.
    if (gone.thumbnail) gone.thumbnail->deleteLater();
    if (gone.close) {
        gone.close->hide();
        gone.close->deleteLater();
    }
    if (gone.thumbnail) gone.thumbnail->hide();
    m_imagesArray.removeAt(n);
    // The count has just dropped by one, so the add button returns if the limit had hidden it.
    updateContentWidth();
    m_addPictureBtn->show();
}
