/*
 * Shows the files of one folder as a grid of tiles and reports the tapped one to the delegate.
 * Loading the view reads the folder once and builds a tile for each file; a tap goes to
 * pickItem(), which reports a video directly and decodes a picture first. A picture then goes
 * straight to finishWithImage(), or waits in m_editing under an overlay until choose() passes it
 * on. Availability, permission and folder are settings shared by all pickers, where a value set in
 * code wins over the environment.
 */
#include "ImagePickerController.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/ImageData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int kBarHeight = 64;
constexpr int kColumns = 4;
constexpr int kGap = 2;
// Kept in lower case without the dot, because file suffixes are lowered before they are compared
// with these lists.
const QStringList kImageSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("gif"), QStringLiteral("bmp")};
const QStringList kVideoSuffixes = {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v")};

// What tests set in place of the environment; reset with every other singleton.
struct PickerSettings {
    // No value means that the environment decides; for the folder an empty text means the same.
    std::optional<bool> cameraAvailable;
    std::optional<ImagePickerController::CameraAuthorization> cameraAuthorization;
    QString libraryFolder;
};

PickerSettings* settings() {
    return Singleton<PickerSettings>::instance();
}

// Goes by the suffix alone and never opens the file: "CLIP.MOV" is a video whatever it holds.
bool isVideo(const QString& path) {
    return kVideoSuffixes.contains(QFileInfo(path).suffix().toLower());
}

QString titleFor(ImagePickerController::SourceType source) {
    switch (source) {
    case ImagePickerController::SourceType::Camera:
        return QStringLiteral("拍照");
    case ImagePickerController::SourceType::SavedPhotosAlbum:
        return QStringLiteral("相机胶卷");
    case ImagePickerController::SourceType::PhotoLibrary:
        break;
    }
    return QStringLiteral("照片");
}

QPushButton* barButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(16));
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(0,122,255); border: none; background: transparent; }"));
    return button;
}

// A square thumbnail of the file, cut from its middle.
QPixmap thumbnail(const QString& path, int side) {
    // Asks the reader for a reduced picture, so that a folder of large photos is not scaled down
    // from full size. For a tile of 77, a 4000 by 3000 photo is read at 205 by 154: the shorter
    // side is already twice the tile, and the square cut from it needs no enlarging.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(side * 2, side * 2, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    // The tile then stays plain grey but can still be tapped; pickItem() reports the unreadable
    // file.
    if (image.isNull()) return {};
    return QPixmap::fromImage(ImagePickerController::squareCut(image).scaled(
        side * 2, side * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A picked picture decoded at the size it is needed at, no side longer than the screen's longer
// side in pixels (the editing step shows it fitted to the screen and the pages keep thumbnails of
// it): a photo many times the screen's size costs no more memory than the screen. Null when Qt
// cannot decode the file, or not within its allocation limit.
QImage pickedPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Square, so that a picture its orientation turns on its side is bounded the same.
    const int side = Screen::pictureSide();
    const QImage image = ImageData::read(reader, QSize(side, side));
    if (image.isNull())
        Log::write(QStringLiteral("picker: cannot read %1: %2").arg(path, reader.errorString()));
    return image;
}

} // namespace

// The default for delegates that have nothing to do on cancel but close the picker; an override
// has to dismiss it itself.
void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
}

bool ImagePickerController::isSourceTypeAvailable(SourceType sourceType) {
    if (sourceType != SourceType::Camera) return true;
    // The optional is tested, not its value, so a false set in code also wins over the
    // environment. There only "1" counts, apart from spaces around it: "true" leaves the camera
    // unavailable.
    if (settings()->cameraAvailable) return *settings()->cameraAvailable;
    return qEnvironmentVariable(kCameraVariable).trimmed() == QLatin1String("1");
}

void ImagePickerController::setCameraAvailable(std::optional<bool> available) {
    settings()->cameraAvailable = available;
}

ImagePickerController::CameraAuthorization ImagePickerController::cameraAuthorizationStatus() {
    if (settings()->cameraAuthorization) return *settings()->cameraAuthorization;
    const QString answer = qEnvironmentVariable(kCameraAccessVariable).trimmed().toLower();
    if (answer == QLatin1String("denied")) return CameraAuthorization::Denied;
    if (answer == QLatin1String("restricted")) return CameraAuthorization::Restricted;
    // An unset or unknown value counts as granted. NotDetermined comes only from
    // setCameraAuthorizationStatus().
    return CameraAuthorization::Authorized;
}

void ImagePickerController::setCameraAuthorizationStatus(std::optional<CameraAuthorization> status) {
    settings()->cameraAuthorization = status;
}

QString ImagePickerController::photoLibraryFolder() {
    // Setting an empty folder therefore goes back to the environment, and then to the data root.
    if (!settings()->libraryFolder.isEmpty()) return settings()->libraryFolder;
    const QString fromEnvironment = qEnvironmentVariable(kPhotosVariable).trimmed();
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return DataRoot::filePath(QStringLiteral("Media/DCIM"));
}

void ImagePickerController::setPhotoLibraryFolder(const QString& folder) {
    settings()->libraryFolder = folder;
}

ImagePickerController::ImagePickerController(QObject* parent)
    : ViewController(parent) {}

ImagePickerController::~ImagePickerController() = default;

QStringList ImagePickerController::scanItems() const {
    QStringList suffixes = kImageSuffixes;
    // The camera offers no videos, so the same folder can give a shorter list, and other indexes,
    // for that source.
    if (m_sourceType != SourceType::Camera) suffixes += kVideoSuffixes;
    QStringList items;
    const QFileInfoList files =
        QDir(photoLibraryFolder()).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // Subfolders are not searched, and a folder that does not exist gives an empty list, which
    // loadView() shows as the empty notice.
    for (const QFileInfo& file : files)
        if (suffixes.contains(file.suffix().toLower())) items.append(file.absoluteFilePath());
    return items;
}

QStringList ImagePickerController::items() const {
    // Once the view is loaded the list is fixed, so a tile's index keeps meaning the same file
    // even if the folder changes. Before that, each call reads the folder again.
    return isViewLoaded() ? m_items : scanItems();
}

QImage ImagePickerController::squareCut(const QImage& image) {
    // 4000 by 3000 gives a side of 3000 cut from x 500, y 0. An odd remainder is rounded down, so
    // the cut then sits half a pixel towards the top left.
    const int side = qMin(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

void ImagePickerController::loadView() {
    // Must come before buildGrid() and the empty notice, which both use m_items. The source type
    // has to be set before the view loads, as the list and the title are taken from it here.
    m_items = scanItems();
    const int width = Screen::width();
    auto* view = new QWidget;
    view->resize(Screen::size());
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::white));

    auto* bar = new QWidget(view);
    bar->setGeometry(0, 0, width, kBarHeight);
    bar->setAutoFillBackground(true);
    bar->setPalette(QPalette(QColor(247, 247, 247)));
    auto* title = new QLabel(titleFor(m_sourceType), bar);
    title->setObjectName(QStringLiteral("imagePickerTitle"));
    title->setGeometry(80, 20, width - 160, 44);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Font::systemFontOfSize(17));
    auto* cancelButton = barButton(QStringLiteral("取消"), bar);
    cancelButton->setObjectName(QStringLiteral("imagePickerCancel"));
    cancelButton->setGeometry(width - 70, 20, 60, 44);
    connect(cancelButton, &QPushButton::clicked, this, &ImagePickerController::cancel);

    auto* scroll = new ScrollView(view);
    scroll->setGeometry(0, kBarHeight, width, Screen::height() - kBarHeight);
    scroll->setAlwaysBounceVertical(true);
    buildGrid(scroll->contentView(), width);
    // Works only after buildGrid(), which resizes the content to its rows.
    scroll->setContentSize(scroll->contentView()->size());

    if (m_items.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("没有照片"), view);
        empty->setObjectName(QStringLiteral("imagePickerEmpty"));
        empty->setGeometry(0, kBarHeight + 100, width, 30);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFont(Font::systemFontOfSize(16));
    }
    setView(view);
}

void ImagePickerController::buildGrid(QWidget* content, int width) {
    // Four columns have five gaps, counting both edges: a width of 320 gives (320 - 10) / 4 = 77,
    // rounded down. Index 5 is then column 1, row 1, at 2 + 79 = 81 both ways.
    const int side = (width - (kColumns + 1) * kGap) / kColumns;
    for (int index = 0; index < m_items.size(); ++index) {
        const QString path = m_items.at(index);
        auto* tile = new QPushButton(content);
        tile->setObjectName(QStringLiteral("imagePickerItem"));
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setGeometry(kGap + (index % kColumns) * (side + kGap),
                          kGap + (index / kColumns) * (side + kGap), side, side);
        tile->setStyleSheet(QStringLiteral("QPushButton { border: none; background: rgb(230,230,230); }"));
        if (isVideo(path)) {
            tile->setText(QStringLiteral("▶ 视频\n") + QFileInfo(path).completeBaseName());
            tile->setFont(Font::systemFontOfSize(12));
        } else {
            tile->setIcon(QIcon(thumbnail(path, side)));
            tile->setIconSize(QSize(side, side));
        }
        // The tile keeps its index, not its path, and pickItem() looks the path up in the fixed
        // list.
        connect(tile, &QPushButton::clicked, this, [this, index] { pickItem(index); });
    }
    // Rounds up, so that a last row that is not full still counts: 5 items make (5 + 3) / 4 = 2
    // rows, and none make 0.
    const int rows = (int(m_items.size()) + kColumns - 1) / kColumns;
    content->resize(width, kGap + rows * (side + kGap));
}

bool ImagePickerController::pickItem(int index) {
    const QStringList offered = items();
    if (index < 0 || index >= offered.size()) return false;
    const QString path = offered.at(index);
    // Videos leave here before the editing check, and only their URL is passed on; the file is not
    // opened.
    if (isVideo(path)) {
        if (ImagePickerControllerDelegate* delegate = m_delegate.get())
            delegate->imagePickerControllerDidFinishPickingMediaWithInfo(
                this, {{MediaType, kUTTypeMovie}, {MediaURL, QUrl::fromLocalFile(path)}});
        return true;
    }
    const QImage image = pickedPicture(path);
    if (image.isNull()) {
        // A file Qt cannot decode, or one too large to: said, and the grid stays.
        ProgressHUD::showError(kUnreadablePicture);
        return false;
    }
    // With editing the delegate hears nothing yet: true means only that the overlay shows, and
    // going back from it reports nothing.
    if (m_allowsEditing)
        showEditor(image);
    else
        finishWithImage(image);
    return true;
}

void ImagePickerController::finishWithImage(const QImage& original) {
    QVariantMap info{{MediaType, kUTTypeImage}, {OriginalImage, original}};
    // EditedImage is cut only now, and the original goes along uncut. The setting is read at this
    // moment, not when the editor was opened.
    if (m_allowsEditing) info.insert(EditedImage, squareCut(original));
    if (ImagePickerControllerDelegate* delegate = m_delegate.get())
        delegate->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
}

void ImagePickerController::showEditor(const QImage& image) {
    m_editing = image;
    // Takes away an editor that is still open, so that two never lie on top of each other and
    // m_editor names the one shown.
    closeEditor();
    QWidget* root = view();
    const int width = root->width();
    const int height = root->height();
    auto* editor = new QWidget(root);
    editor->setObjectName(QStringLiteral("imagePickerEditor"));
    editor->setGeometry(0, 0, width, height);
    editor->setAutoFillBackground(true);
    editor->setPalette(QPalette(Qt::black));

    // The picture fitted to the screen, with the square it will be cut to framed on it.
    const QSize fitted = image.size().scaled(width, height - 2 * kBarHeight, Qt::KeepAspectRatio);
    QPixmap shown =
        QPixmap::fromImage(image.scaled(fitted * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Has to be set before painting starts: the pixmap has twice the pixels, and with this ratio
    // the frame below can be drawn in the same units as the fitted size.
    shown.setDevicePixelRatio(2.0);
    {
        // The inner block ends the painter before the pixmap is given to the label.
        QPainter painter(&shown);
        // On a view of 320 by 568 the picture has 320 by 440 between the bars. One of 1000 by 500
        // is fitted to 320 by 160, and its frame has a side of 160 and starts at x 80, matching
        // the centred cut of squareCut().
        const int side = qMin(fitted.width(), fitted.height());
        painter.setPen(QPen(Qt::white, 1));
        // One less than the side, because a rectangle drawn with a one-unit pen covers one unit
        // more than its given width and height.
        painter.drawRect((fitted.width() - side) / 2, (fitted.height() - side) / 2, side - 1, side - 1);
    }
    auto* picture = new QLabel(editor);
    picture->setPixmap(shown);
    picture->setGeometry((width - fitted.width()) / 2,
                         kBarHeight + (height - 2 * kBarHeight - fitted.height()) / 2, fitted.width(),
                         fitted.height());

    auto* back = barButton(QStringLiteral("取消"), editor);
    back->setObjectName(QStringLiteral("imagePickerEditCancel"));
    back->setGeometry(10, height - kBarHeight + 10, 80, 44);
    connect(back, &QPushButton::clicked, this, &ImagePickerController::closeEditor);
    auto* use = barButton(QStringLiteral("选取"), editor);
    use->setObjectName(QStringLiteral("imagePickerChoose"));
    use->setGeometry(width - 90, height - kBarHeight + 10, 80, 44);
    connect(use, &QPushButton::clicked, this, [this] { choose(); });
    // A child added to a widget that is already visible stays hidden until it is shown.
    editor->show();
    m_editor = editor;
}

void ImagePickerController::closeEditor() {
    if (!m_editor) return;
    // Its own buttons call this: it goes once their click has been handled.
    m_editor->hide();
    m_editor->deleteLater();
    // Cleared now, not when the deletion happens, so a second choose() in between finds no editor
    // and returns false.
    m_editor = nullptr;
}

bool ImagePickerController::choose() {
    if (!m_editor) return false;
    // Closing comes before reporting, so the delegate is called with the editing step already
    // over.
    const QImage image = m_editing;
    closeEditor();
    finishWithImage(image);
    return true;
}

// With a delegate set, closing is left to its callback; without one nobody else would do it, so
// the picker dismisses itself.
void ImagePickerController::cancel() {
    if (ImagePickerControllerDelegate* delegate = m_delegate.get())
        delegate->imagePickerControllerDidCancel(this);
    else
        dismissViewControllerAnimated(true);
}
