/*
 * Shows one phone item as a background picture with an icon and two text lines over it. The
 * background is created first so that it lies beneath the rest, and the data source fills in the
 * number through phoneLable.
 */
#include "LA_lianXiWuYeCell.h"

#include "PropertyLook.h"
#include "platform/ui/views/Image.h"

#include <QLabel>

LA_lianXiWuYeCell::LA_lianXiWuYeCell(QWidget* parent)
    : CollectionViewCell(parent) {
    QWidget* content = contentView();
    m_bgImageView = new QLabel(content);
    m_bgImageView->setObjectName(QStringLiteral("bgImageView"));
    m_bgImageView->setScaledContents(true);
    m_phoneImgView = new QLabel(content);
    m_phoneImgView->setObjectName(QStringLiteral("phoneImgView"));
    m_phoneImgView->setScaledContents(true);
    m_phoneImgView->setPixmap(Image::named(QStringLiteral("contact_phone")));
    m_phoneLable = PropertyLook::label(content, 14, PropertyLook::textColor());
    m_phoneLable->setObjectName(QStringLiteral("phoneLable"));
    m_nameLable = PropertyLook::label(content, 11, PropertyLook::greyColor());
    m_nameLable->setObjectName(QStringLiteral("nameLable"));
    m_nameLable->setText(QStringLiteral("物业电话"));
    setBackgroundName(kDefaultBackground);
}

// Name and picture are set together, so backgroundName matches what was last asked for.
void LA_lianXiWuYeCell::setBackgroundName(const QString& name) {
    m_backgroundName = name;
    m_bgImageView->setPixmap(Image::named(name));
}

// Undoes what the list's controller sets only in some cases: the numbered background and the white
// of a tapped item. Without this a reused cell would carry them to another number. The number
// itself is not cleared, so it must be set for each item.
void LA_lianXiWuYeCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    setBackgroundName(kDefaultBackground);
    contentView()->setStyleSheet(QString());
}

void LA_lianXiWuYeCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_bgImageView->setGeometry(0, 0, w, h);
    // Centred in height: with h = 50 the icon's top is at 15.
    m_phoneImgView->setGeometry(12, (h - 20) / 2, 20, 20);
    m_phoneLable->setGeometry(40, 6, w - 46, 22);
    m_nameLable->setGeometry(40, 27, w - 46, 16);
}
