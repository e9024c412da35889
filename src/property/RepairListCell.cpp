/*
 * Shows one repair request as a list row and fills its photo strip in the background. The
 * constructor makes the views once and tags them; layoutSubviews and setRecord find them again by
 * tag. For each photo setRecord calls loadThumbnail, which reads the cached file or downloads the
 * photo, and both ways end in showThumbnail on the main queue. Cells are reused while loads are
 * still running, so m_wanted holds the name each photo view waits for, and a result with another
 * name is dropped.
 */
#include "RepairListCell.h"

#include "PropertyLook.h"
#include "RepairRecord.h"
#include "platform/foundation/ImageData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/net/UrlReader.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"

#include <QFile>
#include <QLabel>

namespace {
constexpr int kRepairRowMargin = 12;
// The house and time line ends at 84 + 18 = 102, which leaves 6 points above the photos.
constexpr int kStripTop = 108;
constexpr int kPhotoGap = 8;
} // namespace

// The reuse identifier alone decides whether the photo strip exists. In a cell without it m_photos
// and m_wanted stay empty, and the loops over them do nothing.
RepairListCell::RepairListCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    PropertyLook::taggedLabel(content, kTypeIconTag, 12, PropertyLook::textColor())->setScaledContents(true);
    PropertyLook::taggedLabel(content, kTypeTag, 15, PropertyLook::textColor());
    PropertyLook::taggedLabel(content, kStatusTag, 14, RepairRecord::statusColor(0),
                              Qt::AlignRight | Qt::AlignVCenter);
    QLabel* text = PropertyLook::taggedLabel(content, kContentTag, 14, PropertyLook::textColor(),
                                             Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    PropertyLook::taggedLabel(content, kHouseTag, 12, PropertyLook::greyColor());
    PropertyLook::taggedLabel(content, kTimeTag, 12, PropertyLook::greyColor(),
                              Qt::AlignRight | Qt::AlignVCenter);
    PropertyLook::filled(content, PropertyLook::stripColor())->setObjectName(QStringLiteral("band"));
    if (reuseIdentifier == kImgIdentifier) {
        auto* strip = new QWidget(content);
        Tag::set(strip, kStripTag);
        // Both lists grow together, so a photo's position is the same index in each, and its tag
        // is kFirstPhotoTag plus that index.
        for (int i = 0; i < kPhotoViews; ++i) {
            auto* photo = new QLabel(strip);
            Tag::set(photo, kFirstPhotoTag + i);
            photo->hide();
            m_photos.append(photo);
            m_wanted.append(QString());
        }
    }
}

// A record whose "img" is missing or null gets the cell with the strip, whose photo views then
// stay hidden.
QString RepairListCell::identifierFor(const QVariantMap& record) {
    return RepairRecord::hasNoPhotos(record) ? kNoImgIdentifier : kImgIdentifier;
}

// The heights fit the strip that layoutSubviews computes. At 375 points a photo is 111 wide, so
// the strip ends at 108 + 111 = 219 and the grey band starts at 234 - 5 = 229. At 414 they are 232
// and 242. A change to the margins, the gap or the strip's top has to be matched here.
qreal RepairListCell::heightFor(const QVariantMap& record, int screenWidth) {
    if (RepairRecord::hasNoPhotos(record)) return 114;
    if (screenWidth == 375) return 234;
    if (screenWidth == 414) return 247;
    return 218;
}

void RepairListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    QWidget* content = contentView();
    const int w = content->width();
    if (QLabel* icon = PropertyLook::labelWithTag(content, kTypeIconTag))
        icon->setGeometry(kRepairRowMargin, 12, 20, 20);
    if (QLabel* type = PropertyLook::labelWithTag(content, kTypeTag)) type->setGeometry(38, 12, 140, 20);
    if (QLabel* status = PropertyLook::labelWithTag(content, kStatusTag))
        status->setGeometry(w - kRepairRowMargin - 100, 12, 100, 20);
    if (QLabel* text = PropertyLook::labelWithTag(content, kContentTag))
        text->setGeometry(kRepairRowMargin, 40, w - 2 * kRepairRowMargin, 40);
    if (QLabel* house = PropertyLook::labelWithTag(content, kHouseTag))
        house->setGeometry(kRepairRowMargin, 84, w - 2 * kRepairRowMargin - 140, 18);
    if (QLabel* time = PropertyLook::labelWithTag(content, kTimeTag))
        time->setGeometry(w - kRepairRowMargin - 140, 84, 140, 18);
    if (auto* band = content->findChild<QWidget*>(QStringLiteral("band")))
        band->setGeometry(0, content->height() - PropertyLook::kRowBandHeight, w,
                          PropertyLook::kRowBandHeight);
    if (QWidget* strip = Tag::find(content, kStripTag)) {
        // At a width of 375 this is (375 - 24 - 16) / 3 = 111, rounded down, and the photos start
        // at 0, 119 and 238 within the strip.
        const int side = (w - 2 * kRepairRowMargin - (kPhotoViews - 1) * kPhotoGap) / kPhotoViews;
        strip->setGeometry(kRepairRowMargin, kStripTop, w - 2 * kRepairRowMargin, side);
        for (int i = 0; i < m_photos.size(); ++i)
            if (m_photos.at(i)) m_photos.at(i)->setGeometry(i * (side + kPhotoGap), 0, side, side);
    }
}

// Loads started for the old row may still finish. An empty wanted name matches none of them,
// because setRecord never loads an empty name.
void RepairListCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    for (QString& wanted : m_wanted)
        wanted.clear();
}

void RepairListCell::setRecord(const QVariantMap& record) {
    QWidget* content = contentView();
    const int type = RepairRecord::typeOf(record);
    PropertyLook::labelWithTag(content, kContentTag)->setText(Values::textOrEmpty(record, RepairRecord::Cnt));
    // A type outside the table shows no text and no icon, also in a cell that showed another row.
    QLabel* typeLabel = PropertyLook::labelWithTag(content, kTypeTag);
    typeLabel->setText(RepairRecord::typeText(type));
    PropertyLook::setTextColor(typeLabel, RepairRecord::typeColor(type));
    PropertyLook::labelWithTag(content, kTypeIconTag)->setPixmap(Image::named(RepairRecord::listIcon(type)));
    PropertyLook::labelWithTag(content, kTimeTag)->setText(Values::textOrEmpty(record, RepairRecord::Time));
    PropertyLook::labelWithTag(content, kHouseTag)->setText(RepairRecord::houseText(record));
    const int status = RepairRecord::statusOf(record);
    QLabel* statusLabel = PropertyLook::labelWithTag(content, kStatusTag);
    statusLabel->setText(RepairRecord::statusText(status));
    PropertyLook::setTextColor(statusLabel, RepairRecord::statusColor(status));

    // All views are hidden and their names cleared first, since the new record may have fewer
    // photos than the row shown before.
    for (int i = 0; i < m_photos.size(); ++i) {
        m_wanted[i].clear();
        if (m_photos.at(i)) m_photos.at(i)->hide();
    }
    // With "a,,b" the photo a goes to view 0, view 1 stays hidden and b goes to view 2. A fourth
    // name would have position 3 and is passed over.
    const QStringList names = RepairRecord::photoNames(record);
    for (int i = 0; i < names.size(); ++i) {
        // Empty names are skipped but keep their place; names past the strip find no view.
        if (names.at(i).isEmpty() || i >= m_photos.size() || !m_photos.at(i)) continue;
        loadThumbnail(i, names.at(i));
    }
}

// Expects a position inside m_photos with a living view, which setRecord checks. The old picture
// is cleared at once, so the view is blank until the new one arrives, and the wanted name is set
// before any work is queued.
void RepairListCell::loadThumbnail(int position, const QString& name) {
    QLabel* view = m_photos.at(position);
    view->show();
    view->clear();
    m_wanted[position] = name;
    const QString cacheName = name + kSmallSuffix;
    const QString path = NamedImageCache::getCacheImagePathWithName(cacheName);
    // The cell may be destroyed before the work is done. The pointer is passed through the global
    // queue but tested and used on the main queue, where widgets live.
    const QPointer<RepairListCell> self(this);
    if (QFile::exists(path)) {
        GlobalQueue::async([self, position, name, path] {
            // Only a QImage is made here, off the main thread; the QPixmap has to wait for
            // showThumbnail on the main queue.
            const QImage image(path);
            MainQueue::async([self, position, name, image] {
                if (self) self->showThumbnail(position, name, image);
            });
        });
        return;
    }
    const QUrl url = RepairRecord::photoUrl(name);
    Log::write(Log::url(url));
    // Read in the background, decoded on the global queue; the copy is cached and the photo shown on
    // the main queue.
    UrlReader::readInBackground(url, this, [self, position, name, cacheName](const QByteArray& data) {
        GlobalQueue::async([self, position, name, cacheName, data] {
            // Decoded at the thumbnail's pixels (twice its points), however large the photo.
            const QImage image =
                ImageData::imageWithData(data, QSize(2 * kThumbnailSide, 2 * kThumbnailSide));
            // Data that can't be decoded leaves this null too, which keeps it out of the cache
            // below.
            const QImage small = image.isNull()
                                     ? QImage()
                                     : image.scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation);
            MainQueue::async([self, position, name, cacheName, image, small] {
                // Caching comes before the test of the cell and does not depend on it, so a
                // finished download is kept even when its cell is gone.
                if (!small.isNull()) NamedImageCache::cacheImageIntoFileWithName(cacheName, small);
                if (self) self->showThumbnail(position, name, image);
            });
        });
    });
}

// Looking up with value() gives null or an empty name for a position out of range. The image is
// cut to the size the view has at this moment, which layoutSubviews sets.
void RepairListCell::showThumbnail(int position, const QString& name, const QImage& image) {
    QLabel* view = m_photos.value(position);
    if (!view || m_wanted.value(position) != name) return; // the cell shows another row now
    if (image.isNull())
        view->setPixmap(PropertyLook::aspectFill(Image::named(kDefaultImage).toImage(), view->size()));
    else
        view->setPixmap(PropertyLook::aspectFill(image, view->size()));
}
