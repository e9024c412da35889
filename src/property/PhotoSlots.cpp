#include "PhotoSlots.h"

#include "account/AccountSupport.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kDeleteSide = 30;
} // namespace

PhotoSlots::PhotoSlots(QPushButton* addButton, Look look, std::function<int()> limit, ViewController* page)
    : QObject(addButton)
    , m_addButton(addButton)
    , m_container(addButton->parentWidget())
    , m_look(std::move(look))
    , m_limit(std::move(limit))
    , m_page(page)
    , m_addButtonLeft(addButton->x()) {}

void PhotoSlots::offerSources() {
    if (!m_page) return;
    AccountSupport::endEditing();
    auto* sheet =
        AlertController::alertControllerWithTitle(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addAction(AlertAction(QStringLiteral("取消"), AlertAction::Style::Cancel));
    const QPointer<PhotoSlots> self(this);
    sheet->addAction(AlertAction(QStringLiteral("从相册中选择"), AlertAction::Style::Default, [self] {
        if (self) self->openPicker(ImagePickerController::SourceType::PhotoLibrary, false);
    }));
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera)) {
        sheet->addAction(AlertAction(QStringLiteral("拍照"), AlertAction::Style::Default, [self] {
            if (self) self->openPicker(ImagePickerController::SourceType::Camera, true);
        }));
    }
    m_page->presentViewController(sheet, true);
}

void PhotoSlots::openPicker(ImagePickerController::SourceType source, bool editing) {
    if (!m_page) return;
    auto* picker = new ImagePickerController;
    picker->setSourceType(source);
    picker->setAllowsEditing(editing);
    picker->setDelegate(this);
    m_page->presentViewController(picker, true);
}

void PhotoSlots::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                                    const QVariantMap& info) {
    if (info.value(ImagePickerController::MediaType).toString() == ImagePickerController::kUTTypeImage) {
        const QImage image = info.value(ImagePickerController::OriginalImage).value<QImage>();
        Timer::after(0.5, this, [this, image] { add(image); });
    }
    picker->dismissViewControllerAnimated(true);
}

void PhotoSlots::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
}

QWidget* PhotoSlots::photoView(int position) const {
    return Tag::find(m_container, kPhotoTag + position);
}

void PhotoSlots::add(const QImage& image) {
    if (image.isNull() || !m_container || m_images.size() >= m_limit()) return;
    m_images.append(image);
    const int count = int(m_images.size());
    const QSize slot = m_look.slot;
    m_lastThumbnail = image.scaled(slot * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    auto* photo = new QLabel(m_container);
    photo->setObjectName(m_look.photoName);
    Tag::set(photo, kPhotoTag + count);
    photo->setGeometry(m_addButtonLeft, m_addButton->y(), slot.width(), slot.height());
    photo->setScaledContents(true);
    photo->setPixmap(QPixmap::fromImage(m_lastThumbnail));

    // The delete button sits over the photo's top right corner; only the part inside the photo
    // can show (a child is drawn within its parent), which is where its picture is drawn.
    auto* remove = new QPushButton(photo);
    remove->setObjectName(m_look.photoName + QStringLiteral("Delete"));
    Tag::set(remove, kDeleteTag + count);
    remove->setGeometry(slot.width() - 20, -10, kDeleteSide, kDeleteSide);
    remove->setFlat(true);
    remove->setFocusPolicy(Qt::NoFocus);
    remove->setIcon(QIcon(Image::named(QStringLiteral("repair_deleteImage"))));
    remove->setIconSize(QSize(kDeleteSide, kDeleteSide));
    remove->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    connect(remove, &QPushButton::clicked, this, [this, remove] { this->remove(remove); });
    photo->show();

    m_addButton->move(photo->geometry().right() + 1 + m_look.gap, m_addButton->y());
    m_addButtonLeft = m_addButton->x();
    m_addButton->setHidden(count >= m_limit());
    Q_EMIT changed();
}

void PhotoSlots::remove(QAbstractButton* deleteButton) {
    const int k = Tag::of(deleteButton) - kDeleteTag;
    const int n = int(m_images.size());
    if (k < 1 || k > n) return;
    // Every photo, before any tag changes.
    QList<QPointer<QWidget>> views;
    for (int position = 1; position <= n; ++position)
        views.append(photoView(position));
    if (!views.at(k - 1)) return;

    // The add button takes the last slot; the photos behind k move one slot forward.
    if (QWidget* last = views.at(n - 1)) m_addButton->move(last->pos());
    m_addButtonLeft = m_addButton->x();
    for (int m = n; m >= k + 1; --m)
        if (views.at(m - 1) && views.at(m - 2)) views.at(m - 1)->move(views.at(m - 2)->pos());
    // Tags stay equal to positions.
    for (int j = k + 1; j <= n; ++j) {
        QWidget* view = views.at(j - 1);
        if (!view) continue;
        Tag::set(view, kPhotoTag + j - 1);
        if (QWidget* button = Tag::find(view, kDeleteTag + j)) Tag::set(button, kDeleteTag + j - 1);
    }
    // The tapped button is inside the photo that goes: it goes once the tap has been handled.
    QWidget* gone = views.at(k - 1);
    Tag::set(gone, 0);
    gone->hide();
    gone->deleteLater();
    m_images.removeAt(k - 1);
    m_addButton->setHidden(m_images.size() >= m_limit());
    Q_EMIT changed();
}
