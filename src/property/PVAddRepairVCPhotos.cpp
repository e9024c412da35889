// The photo row of the repair form: the sources a photo comes from and the three slots.
#include "PVAddRepairVC.h"

#include "account/AccountSupport.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tag.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kDeleteSide = 30;
} // namespace

void PVAddRepairVC::addPiction(QAbstractButton*) {
    AccountSupport::endEditing();
    auto* sheet = AlertController::alertControllerWithTitle(QString(), QString(),
                                                            AlertController::Style::ActionSheet);
    sheet->addAction(AlertAction(QStringLiteral("取消"), AlertAction::Style::Cancel));
    const QPointer<PVAddRepairVC> self(this);
    sheet->addAction(AlertAction(QStringLiteral("从相册中选择"), AlertAction::Style::Default, [self] {
        if (self) self->openPicker(ImagePickerController::SourceType::PhotoLibrary, false);
    }));
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera)) {
        sheet->addAction(AlertAction(QStringLiteral("拍照"), AlertAction::Style::Default, [self] {
            if (self) self->openPicker(ImagePickerController::SourceType::Camera, true);
        }));
    }
    presentViewController(sheet, true);
}

void PVAddRepairVC::openPicker(ImagePickerController::SourceType source, bool editing) {
    auto* picker = new ImagePickerController;
    picker->setSourceType(source);
    picker->setAllowsEditing(editing);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void PVAddRepairVC::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                                      const QVariantMap& info) {
    if (info.value(ImagePickerController::MediaType).toString() == ImagePickerController::kUTTypeImage) {
        const QImage image = info.value(ImagePickerController::OriginalImage).value<QImage>();
        Timer::after(0.5, this, [this, image] { saveImage(image); });
    }
    picker->dismissViewControllerAnimated(true);
}

void PVAddRepairVC::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
}

QWidget* PVAddRepairVC::photoView(int position) const {
    return Tag::find(m_contentView, kPhotoTag + position);
}

void PVAddRepairVC::saveImage(const QImage& image) {
    if (image.isNull() || m_imageArry.size() >= kMaxPhotos) return;
    m_imageArry.append(image);
    const int count = int(m_imageArry.size());
    m_chooseImg = image.scaled(kSlotWidth * 2, kSlotHeight * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    auto* photo = new QLabel(m_contentView);
    photo->setObjectName(QStringLiteral("repairPhoto"));
    Tag::set(photo, kPhotoTag + count);
    photo->setGeometry(m_addButtonLeft, m_addPictureBtn->y(), kSlotWidth, kSlotHeight);
    photo->setScaledContents(true);
    photo->setPixmap(QPixmap::fromImage(m_chooseImg));

    // The delete button sits over the photo's top right corner; only the part inside the photo
    // can show (a child is drawn within its parent), which is where its picture is drawn.
    auto* remove = new QPushButton(photo);
    remove->setObjectName(QStringLiteral("repairPhotoDelete"));
    Tag::set(remove, kDeleteTag + count);
    remove->setGeometry(kSlotWidth - 20, -10, kDeleteSide, kDeleteSide);
    remove->setFlat(true);
    remove->setFocusPolicy(Qt::NoFocus);
    remove->setIcon(QIcon(Image::named(QStringLiteral("repair_deleteImage"))));
    remove->setIconSize(QSize(kDeleteSide, kDeleteSide));
    remove->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    connect(remove, &QPushButton::clicked, this, [this, remove] { closeIconAction(remove); });
    photo->show();

    m_addPictureBtn->move(photo->geometry().right() + 1 + kSlotGap, m_addPictureBtn->y());
    m_addButtonLeft = m_addPictureBtn->x();
    m_addPictureBtn->setHidden(count >= kMaxPhotos);
}

void PVAddRepairVC::closeIconAction(QAbstractButton* sender) {
    const int k = Tag::of(sender) - kDeleteTag;
    const int n = int(m_imageArry.size());
    if (k < 1 || k > n) return;
    // Every photo from k on, before any tag changes.
    QList<QPointer<QWidget>> views;
    for (int position = 1; position <= n; ++position)
        views.append(photoView(position));
    if (!views.at(k - 1)) return;

    // The add button takes the last slot; the photos behind k move one slot forward.
    if (QWidget* last = views.at(n - 1)) m_addPictureBtn->move(last->pos());
    m_addButtonLeft = m_addPictureBtn->x();
    for (int m = n; m >= k + 1; --m)
        if (views.at(m - 1) && views.at(m - 2)) views.at(m - 1)->move(views.at(m - 2)->pos());
    // Tags stay equal to positions.
    for (int j = k + 1; j <= n; ++j) {
        QWidget* view = views.at(j - 1);
        if (!view) continue;
        Tag::set(view, kPhotoTag + j - 1);
        if (QWidget* remove = Tag::find(view, kDeleteTag + j)) Tag::set(remove, kDeleteTag + j - 1);
    }
    // The tapped button is inside the photo that goes: it goes once the tap has been handled.
    QWidget* gone = views.at(k - 1);
    Tag::set(gone, 0);
    gone->hide();
    gone->deleteLater();
    m_imageArry.removeAt(k - 1);
    if (m_imageArry.size() < kMaxPhotos) m_addPictureBtn->show();
}
