// The photo strip of the complaint form.
#include "PVAddCompaintViewController.h"

#include "PhotoSlots.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "ui/PVValidatieTool.h"

#include <QPushButton>

namespace {
constexpr int kStripHeight = 53;
constexpr int kStripToSubmit = 20;
} // namespace

int PVAddCompaintViewController::photoLimit() {
    return PVValidatieTool::isDevese4() ? kMaxPhotosSmallDevice : kMaxPhotos;
}

void PVAddCompaintViewController::buildPhotoStrip() {
    m_mScrollView = new ScrollView(m_contentView);
    m_mScrollView->setObjectName(QStringLiteral("mScrollView"));
    m_mScrollView->setShowsHorizontalScrollIndicator(false);
    m_mScrollView->setGeometry(15, 4, Screen::width() - 30, kStripHeight);
    // Its bottom 20 points above the submit button.
    m_mScrollView->move(15, m_submitBtn->y() - kStripToSubmit - kStripHeight);
    m_addPictureBtn = new QPushButton(m_mScrollView->contentView());
    m_addPictureBtn->setObjectName(QStringLiteral("addPictureBtn"));
    m_addPictureBtn->setFocusPolicy(Qt::NoFocus);
    m_addPictureBtn->setFlat(true);
    m_addPictureBtn->setIcon(QIcon(Image::named(QStringLiteral("repair_addImage"))));
    m_addPictureBtn->setIconSize(QSize(kAddSide, kAddSide));
    m_addPictureBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_addPictureBtn->setGeometry(0, 2, kAddSide, kAddSide);
    m_addPictureBtn->show();
    connect(m_addPictureBtn, &QPushButton::clicked, this, [this] { addPictureAction(m_addPictureBtn); });
    m_photos = new PhotoSlots(m_addPictureBtn,
                              {QSize(kSlotSide, kSlotSide), kSlotGap, QStringLiteral("complaintPhoto")},
                              &PVAddCompaintViewController::photoLimit, this);
    // The strip scrolls as far as the add button while it shows.
    connect(m_photos, &PhotoSlots::changed, this, [this] {
        if (!m_addPictureBtn->isHidden()) updateStripWidth();
    });
    updateStripWidth();
}

void PVAddCompaintViewController::updateStripWidth() {
    m_mScrollView->setContentSize(QSizeF(m_addPictureBtn->geometry().right() + 1 + 30, 0));
}

QList<QImage> PVAddCompaintViewController::imageArry() const {
    return m_photos ? m_photos->images() : QList<QImage>();
}

QImage PVAddCompaintViewController::chooseImg() const {
    return m_photos ? m_photos->lastThumbnail() : QImage();
}

int PVAddCompaintViewController::addButtonLeft() const {
    return m_photos ? m_photos->addButtonLeft() : 0;
}

void PVAddCompaintViewController::addPictureAction(QAbstractButton*) {
    m_photos->offerSources();
}

void PVAddCompaintViewController::saveImage(const QImage& image) {
    m_photos->add(image);
}

void PVAddCompaintViewController::closeIconAction(QAbstractButton* sender) {
    m_photos->remove(sender);
}
