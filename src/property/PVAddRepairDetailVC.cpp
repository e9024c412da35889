/*
 * Shows one repair record as a column of labels with the photos underneath. buildContent makes the
 * widgets, some of them without a final place. loadUI fills them from m_data and places them from
 * top to bottom, each from the edge of the one above, so the order of its steps matters. The photo
 * area comes last and may change later: the photo column reports its height to
 * setViewForImageHeight, which also fits the scroll content again.
 */
#include "PVAddRepairDetailVC.h"

#include "PhotoColumn.h"
#include "PropertyLook.h"
#include "RepairRecord.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
// The photo area's height in the scene, kept while no photo is added.
constexpr int kSceneImageAreaHeight = 120;
} // namespace

PVAddRepairDetailVC::PVAddRepairDetailVC(QObject* parent)
    : RequestDetailPage(parent) {}

// The scene below the house: time and status, the type, the text, the office's line and the photo
// area, one below the other.
void PVAddRepairDetailVC::buildContent(QWidget* content) {
    const int width = Screen::width();
    m_timeLabel =
        PropertyLook::named(PropertyLook::label(content, 12, PropertyLook::greyColor()), "timeLabel");
    m_timeLabel->setGeometry(kMargin, 40, width / 2, 18);
    m_statusLabel = PropertyLook::named(
        PropertyLook::label(content, 14, PropertyLook::textColor(), Qt::AlignRight | Qt::AlignVCenter),
        "statusLabel");
    m_statusLabel->setGeometry(width - kMargin - 100, 40, 100, 18);
    m_typeImageView = PropertyLook::named(new QLabel(content), "typeImageView");
    m_typeImageView->setScaledContents(true);
    m_typeImageView->setGeometry(kMargin, 12, 22, 22);
    m_typeLabel =
        PropertyLook::named(PropertyLook::label(content, 14, PropertyLook::textColor()), "typeLabel");
    m_contentLabel = textLabel(content, "contentLabel");
    m_phoneLabel =
        PropertyLook::named(PropertyLook::label(content, 12, PropertyLook::greyColor()), "phoneLabel");
    m_phoneLabel->setText(QStringLiteral("如有疑问，请联系物业服务中心"));
    m_viewForImage = new QWidget(content);
    m_viewForImage->setObjectName(QStringLiteral("viewForImage"));
    m_viewForImageHeight = kSceneImageAreaHeight;
}

void PVAddRepairDetailVC::loadUI() {
    // The value comes first, the field name second. This precedes loadPhotos so that the photo
    // requests started there carry the header.
    RemoteImageLoader::shared()->setHTTPHeaderValue(kAcceptHeader, QByteArrayLiteral("Accept"));
    Log::write(Log::describe(m_data));
    setTitle(kTitle);
    m_titleLabel->setText(RepairRecord::houseText(m_data));
    const int type = RepairRecord::typeOf(m_data);
    // A type without a text leaves the label and the icon empty, yet both are still placed below,
    // so the rows under them do not shift.
    if (!RepairRecord::typeText(type).isEmpty()) {
        m_typeLabel->setText(RepairRecord::typeText(type));
        m_typeImageView->setPixmap(Image::named(RepairRecord::detailIcon(type)));
    }
    m_timeLabel->setText(Values::textOrEmpty(m_data, RepairRecord::Time));
    const int status = RepairRecord::statusOf(m_data);
    m_statusLabel->setText(RepairRecord::statusText(status));
    PropertyLook::setTextColor(m_statusLabel, RepairRecord::statusColor(status));
    // bottom() is the last row inside the rectangle, so + 1 gives the real edge: the status label,
    // at 40 and 18 high, ends at 58 and the type row starts at 68. The 22-point icon then puts the
    // text at 68 + 22 + 14 = 104.
    const int typeTop = m_statusLabel->geometry().bottom() + 1 + 10;
    m_typeImageView->move(m_typeImageView->x(), typeTop);
    m_typeLabel->setGeometry(m_typeImageView->geometry().right() + 7, typeTop, 160,
                             m_typeImageView->height());

    // Three blanks, then the text, with 6 points between lines; the label takes the text's height.
    const int width = Screen::width() - 2 * kMargin;
    m_contentLabel->setGeometry(kMargin, m_typeImageView->geometry().bottom() + 1 + 14, width, 0);
    PropertyLook::setSpacedText(m_contentLabel,
                                QStringLiteral("   ") + Values::textOrEmpty(m_data, RepairRecord::Cnt));
    // Must follow setSpacedText, which gives contentLabel its real height. A text 40 high ends at
    // 144, so this line covers 154 to 172 and the photo area starts at 182.
    m_phoneLabel->setGeometry(kMargin, m_contentLabel->geometry().bottom() + 1 + 10, width, 18);
    m_viewForImage->move(0, m_phoneLabel->geometry().bottom() + 1 + 10);
    loadPhotos();
    // Applies what loadPhotos left: 0 without photos, else the scene's 120 or the height the
    // column last reported. It has to come after the move above, because the fit starts from the
    // area's y.
    setViewForImageHeight(m_viewForImageHeight);
}

void PVAddRepairDetailVC::loadPhotos() {
    if (RepairRecord::hasNoPhotos(m_data)) {
        m_viewForImageHeight = 0;
        return;
    }
    PhotoColumn* column =
        photoColumn(m_viewForImage, kFirstTop, [this](int height) { setViewForImageHeight(height); });
    for (const QString& name : RepairRecord::photoNames(m_data)) {
        // An empty name starts no load and takes no place in the column.
        if (name.isEmpty()) continue;
        const QUrl url = RepairRecord::photoUrl(name);
        Log::write(Log::url(url));
        column->add(url);
    }
}

void PVAddRepairDetailVC::setViewForImageHeight(int height) {
    m_viewForImageHeight = height;
    m_viewForImage->resize(Screen::width(), height);
    const int bottom = m_viewForImage->y() + height + 10;
    PropertyLook::fitDetailContent(m_scrollView, bottom);
}
