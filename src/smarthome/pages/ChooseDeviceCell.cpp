/*
 * Draws a grid item from three labels: a picture, a centred name and a corner mark. The
 * constructor makes and styles them once, setItem changes only what they show, and resizeEvent
 * alone places them, so their positions depend on the cell's size and not on the item.
 */
#include "ChooseDeviceCell.h"

#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

namespace {
constexpr int kPictureSide = 40;
constexpr int kChoiceMarkSide = 16;
constexpr int kNameHeight = 18;
constexpr int kNameFontSize = 12;

QLabel* part(QWidget* parent, const char* name, int tag) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    Tag::set(label, tag);
    return label;
}
} // namespace

ChooseDeviceCell::ChooseDeviceCell(QWidget* parent)
    : CollectionViewCell(parent) {
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_image = part(contentView(), "itemImage", 1000);
    m_image->setScaledContents(true);
    m_name = part(contentView(), "itemName", 1001);
    m_name->setAlignment(Qt::AlignCenter);
    QFont font = m_name->font();
    font.setPixelSize(kNameFontSize);
    m_name->setFont(font);
    m_name->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
    // Made after the picture, so it is stacked above it where the two overlap.
    m_mark = part(contentView(), "itemMark", 1002);
    m_mark->setScaledContents(true);
    m_mark->setPixmap(Image::named(QStringLiteral("SH_addRoomChooseImg")));
    m_mark->hide();
}

// Sets all three parts together, so a cell used again keeps nothing of its last item; leaving
// `marked` out hides the mark.
void ChooseDeviceCell::setItem(const QString& imageName, const QString& name, bool marked) {
    m_imageName = imageName;
    m_image->setPixmap(Image::named(imageName));
    m_name->setText(name);
    m_mark->setVisible(marked);
}

void ChooseDeviceCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    // An 80 by 80 cell gives top 11 and left 20, so the mark sits at (52, 7), half its width past
    // the picture's right edge at 60, and the name starts at 53. Cells lower than 62 are held at
    // top 2.
    const int top = qMax(2, (height() - kPictureSide - kNameHeight) / 2);
    const int left = (width() - kPictureSide) / 2;
    m_image->setGeometry(left, top, kPictureSide, kPictureSide);
    m_mark->setGeometry(left + kPictureSide - kChoiceMarkSide / 2, top - 4, kChoiceMarkSide, kChoiceMarkSide);
    m_name->setGeometry(0, top + kPictureSide + 2, width(), kNameHeight);
}
