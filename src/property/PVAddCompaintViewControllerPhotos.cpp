// The photo strip of the complaint form.
#include "PVAddCompaintViewController.h"

#include "PhotoSlots.h"
#include "platform/ui/lists/ScrollView.h"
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
    // The y given here is provisional: move replaces it and keeps the size. With the submit
    // button's top at 214, the strip starts at 214 - 20 - 53 = 141 and ends at 194.
    m_mScrollView->setGeometry(15, 4, Screen::width() - 30, kStripHeight);
    // Its bottom 20 points above the submit button.
    m_mScrollView->move(15, m_submitBtn->y() - kStripToSubmit - kStripHeight);
    buildPhotoRow(m_mScrollView->contentView(), QRect(0, 2, kAddSide, kAddSide),
                  {QSize(kSlotSide, kSlotSide), kSlotGap, QStringLiteral("complaintPhoto")},
                  &PVAddCompaintViewController::photoLimit);
    // The strip scrolls as far as the add button while it shows.
    connect(m_photos, &PhotoSlots::changed, this, [this] {
        // isHidden is about the button itself, so the width is also updated before the page is on
        // screen. Once the button is hidden, the last width stays.
        if (!m_addPictureBtn->isHidden()) updateStripWidth();
    });
    updateStripWidth();
}

void PVAddCompaintViewController::updateStripWidth() {
    // QRect::right() is one less than the real edge, hence the + 1. A button at left 0, 50 wide,
    // gives 49 + 1 + 30 = 80.
    m_mScrollView->setContentSize(QSizeF(m_addPictureBtn->geometry().right() + 1 + 30, 0));
}

void PVAddCompaintViewController::addPictureAction(QAbstractButton*) {
    offerPhotoSources();
}
