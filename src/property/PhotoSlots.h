#pragma once

#include "platform/services/ImagePickerController.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class QAbstractButton;
class QPushButton;
class QWidget;
class ViewController;

// The photos a form sends, in a row of slots beside its add button, and where they come from.
// Photo k (from 1) is a label tagged 9000 + k in slot k holding its delete button 8000 + k; the
// add button stands in the next free slot, `gap` points right of the last photo, and hides while
// the limit is reached. Removing photo k moves the photos behind it one slot forward (their tags
// follow, so tags stay equal to places) and the add button into the last slot.
//
// "+" offers the photo library ("从相册中选择") and, only when there is one, the camera ("拍照",
// with its editing step) in an action sheet over the page; the picked full image joins the row
// 0.5 s later.
class PhotoSlots final : public QObject, public ImagePickerControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kPhotoTag = 9000;
    static constexpr int kDeleteTag = 8000;

    struct Look {
        QSize slot;
        int gap = 20;
        QString photoName; // the photo labels' object name
    };

    // The photos go into the add button's parent, at its top.
    PhotoSlots(QPushButton* addButton, Look look, std::function<int()> limit, ViewController* page);

    QList<QImage> images() const { return m_images; }
    // The last photo added, stretched to the slot (twice its points, for a sharp picture).
    QImage lastThumbnail() const { return m_lastThumbnail; }
    int addButtonLeft() const { return m_addButtonLeft; }

    void add(const QImage& image);
    // The photo whose delete button was tapped.
    void remove(QAbstractButton* deleteButton);
    // The action sheet of photo sources.
    void offerSources();

    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController* picker,
                                                            const QVariantMap& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

Q_SIGNALS:
    // After a photo came or went.
    void changed();

private:
    void openPicker(ImagePickerController::SourceType source, bool editing);
    QWidget* photoView(int position) const;

    QPointer<QPushButton> m_addButton;
    QPointer<QWidget> m_container;
    Look m_look;
    std::function<int()> m_limit;
    QPointer<ViewController> m_page;
    QList<QImage> m_images;
    QImage m_lastThumbnail;
    int m_addButtonLeft = 0;
};
