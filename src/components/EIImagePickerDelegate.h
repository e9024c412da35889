#pragma once

#include "platform/services/ImagePickerController.h"
#include "platform/ui/navigation/ViewController.h"

#include <QImage>
#include <QPointer>
#include <functional>

// The platform's image picker behind two callbacks, for a page that only wants a picture: it makes
// the picker at once and is its delegate; presentFromController() shows it from a page. A pick
// closes the picker and hands the picture as picked (the full, unedited image) to the completion
// callback; a picked item that is no picture (a video) calls nothing, and a cancel closes the
// picker and runs the cancel callback. It turns to no orientation but portrait.
class EIImagePickerDelegate final : public ViewController, public ImagePickerControllerDelegate {
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(const QImage& image)>;
    using CancelBlock = std::function<void()>;

    explicit EIImagePickerDelegate(QObject* parent = nullptr);
    ~EIImagePickerDelegate() override;

    ImagePickerController* imagePicker() const { return m_imagePicker; }

    // Shows the picker for that source, animated, from the page.
    void presentFromController(ViewController* controller, ImagePickerController::SourceType sourceType);
    void setImagePickerCompletionBlock(CompletionBlock block) { m_pickerCompletionBlock = std::move(block); }
    void setImagePickerCancelBlock(CancelBlock block) { m_pickerCancelBlock = std::move(block); }

    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                            const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const override {
        return orientation == InterfaceOrientation::Portrait;
    }

private:
    QPointer<ImagePickerController> m_imagePicker; // a child: it stays ours while presented
    CompletionBlock m_pickerCompletionBlock;
    CancelBlock m_pickerCancelBlock;
};
