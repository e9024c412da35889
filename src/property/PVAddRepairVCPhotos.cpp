// The photo row of the repair form: three 54 by 45 slots beside the add button (PhotoSlots).
#include "PVAddRepairVC.h"

#include "PhotoSlots.h"

QList<QImage> PVAddRepairVC::imageArry() const {
    return m_photos ? m_photos->images() : QList<QImage>();
}

QImage PVAddRepairVC::chooseImg() const {
    return m_photos ? m_photos->lastThumbnail() : QImage();
}

int PVAddRepairVC::addButtonLeft() const {
    return m_photos ? m_photos->addButtonLeft() : kFirstSlotLeft;
}

void PVAddRepairVC::addPiction(QAbstractButton*) {
    m_photos->offerSources();
}

void PVAddRepairVC::saveImage(const QImage& image) {
    m_photos->add(image);
}

void PVAddRepairVC::closeIconAction(QAbstractButton* sender) {
    m_photos->remove(sender);
}
