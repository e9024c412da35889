/*
 * Puts the platform's image picker behind two callbacks: one picker is made with the object,
 * presented from whichever page asks, and its answers come back here as the delegate. The
 * callbacks are looked up when an answer comes, so a page sets them before that.
 */
#include "EIImagePickerDelegate.h"

EIImagePickerDelegate::EIImagePickerDelegate(QObject* parent)
    : ViewController(parent)
    , m_imagePicker(new ImagePickerController(this)) {
    m_imagePicker->setDelegate(this);
}

EIImagePickerDelegate::~EIImagePickerDelegate() {
    // As a child the picker is deleted by the QObject base, after this destructor has run, so it
    // must forget its delegate first.
    if (m_imagePicker) m_imagePicker->setDelegate(nullptr);
}

void EIImagePickerDelegate::presentFromController(ViewController* controller,
                                                  ImagePickerController::SourceType sourceType) {
    if (!controller || !m_imagePicker) return;
    m_imagePicker->setSourceType(sourceType);
    controller->presentViewController(m_imagePicker, true);
}

void EIImagePickerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                                               const QVariantMap& info) {
    picker->dismissViewControllerAnimated(true);
    const QImage image = info.value(ImagePickerController::OriginalImage).value<QImage>();
    if (!image.isNull() && m_pickerCompletionBlock) m_pickerCompletionBlock(image);
}

void EIImagePickerDelegate::imagePickerControllerDidCancel(ImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
    if (m_pickerCancelBlock) m_pickerCancelBlock();
}
