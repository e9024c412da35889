#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/navigation/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class ImagePickerController;
class QLabel;
class QPushButton;
class QWidget;

// What the picker tells the page that presented it. The picker never dismisses itself: the page
// does, in both callbacks (the default cancel does it for pages that only pick).
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // info: MediaType; for a picture OriginalImage (and EditedImage after the editing step), for a
    // video MediaURL (a file URL).
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                                    const QVariantMap& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController* picker);
};

// The phone's picker of photos and videos, presented full screen by a page. The phone's library,
// saved-photos album and camera do not exist here: every source shows the pictures (and, except
// the camera, the videos) of the photo library folder, a grid to tap one from.
//
// - Photo library folder: NESTWICK_PHOTOS (./run points it at the project's sample pictures),
//   else "Media/DCIM" under the data root; tests set their own (setPhotoLibraryFolder).
// - Camera: available when NESTWICK_CAMERA is "1" or a test says so (setCameraAvailable); a
//   "photo taken" is a picture of the folder. The person's answer to the camera permission is
//   "authorized" unless NESTWICK_CAMERA_ACCESS says "denied" or "restricted" or a test sets it
//   (setCameraAuthorizationStatus); pages ask it before they open the camera.
// - Editing (allowsEditing): a picture goes through a step that shows it with the square it will
//   be cut to; "选取" takes the centred square as EditedImage, "取消" goes back to the grid.
//   Videos are taken as they are.
// - "取消" in the bar cancels.
//
// Object names: "imagePickerTitle", "imagePickerCancel", "imagePickerItem" (every tile),
// "imagePickerEmpty", "imagePickerEditor", "imagePickerChoose", "imagePickerEditCancel".
class ImagePickerController final : public ViewController {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    enum class CameraAuthorization { NotDetermined, Restricted, Denied, Authorized };

    static inline const QString MediaType = QStringLiteral("UIImagePickerControllerMediaType");
    static inline const QString OriginalImage = QStringLiteral("UIImagePickerControllerOriginalImage");
    static inline const QString EditedImage = QStringLiteral("UIImagePickerControllerEditedImage");
    static inline const QString MediaURL = QStringLiteral("UIImagePickerControllerMediaURL");
    static inline const QString kUTTypeImage = QStringLiteral("public.image");
    static inline const QString kUTTypeMovie = QStringLiteral("public.movie");
    // Said when a picked file is no picture Qt can decode, or one too large to decode.
    static inline const QString kUnreadablePicture = QStringLiteral("无法打开这张图片");
    static constexpr const char* kPhotosVariable = "NESTWICK_PHOTOS";
    static constexpr const char* kCameraVariable = "NESTWICK_CAMERA";
    static constexpr const char* kCameraAccessVariable = "NESTWICK_CAMERA_ACCESS";

    static bool isSourceTypeAvailable(SourceType sourceType);
    static void setCameraAvailable(std::optional<bool> available);
    static CameraAuthorization cameraAuthorizationStatus();
    static void setCameraAuthorizationStatus(std::optional<CameraAuthorization> status);
    static QString photoLibraryFolder();
    static void setPhotoLibraryFolder(const QString& folder);

    explicit ImagePickerController(QObject* parent = nullptr);
    ~ImagePickerController() override;

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType sourceType) { m_sourceType = sourceType; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    ImagePickerControllerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ImagePickerControllerDelegate* delegate) { m_delegate = delegate; }

    // The files the grid offers, in name order.
    QStringList items() const;
    // A tap on the tile of that item; false when there is none, or when its picture cannot be
    // decoded (kUnreadablePicture is shown). A picture is decoded no larger than the screen's
    // pixels.
    bool pickItem(int index);
    // The editing step's "选取"; false when no editing step shows.
    bool choose();
    // The bar's "取消".
    void cancel();

    // The centred square of the picture, as the editing step cuts it.
    static QImage squareCut(const QImage& image);

protected:
    void loadView() override;

private:
    QStringList scanItems() const;
    void buildGrid(QWidget* content, int width);
    void finishWithImage(const QImage& original);
    void showEditor(const QImage& image);
    void closeEditor();

    SourceType m_sourceType = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    InterfacePointer<ImagePickerControllerDelegate> m_delegate;
    QStringList m_items; // absolute paths, read when the view loads
    QImage m_editing;
    QPointer<QWidget> m_editor;
};
