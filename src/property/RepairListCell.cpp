#include "RepairListCell.h"

#include "PropertyLook.h"
#include "RepairRecord.h"
#include "net/UserAPI.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/net/UrlReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tag.h"

#include <QFile>
#include <QLabel>

namespace {

constexpr int kMargin = 12;
constexpr int kStripTop = 108;
constexpr int kPhotoGap = 8;
constexpr int kBand = 5;
const QColor kTextColour = PropertyLook::textColor();
const QColor kGrey = PropertyLook::greyColor();

QLabel* tagged(QWidget* parent, int tag, qreal fontSize, const QColor& colour,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    QLabel* label = PropertyLook::label(parent, fontSize, colour, alignment);
    Tag::set(label, tag);
    return label;
}

QLabel* labelWithTag(QWidget* root, int tag) {
    return qobject_cast<QLabel*>(Tag::find(root, tag));
}

} // namespace

RepairListCell::RepairListCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    tagged(content, kTypeIconTag, 12, kTextColour)->setScaledContents(true);
    tagged(content, kTypeTag, 15, kTextColour);
    tagged(content, kStatusTag, 14, RepairRecord::statusColor(0), Qt::AlignRight | Qt::AlignVCenter);
    QLabel* text = tagged(content, kContentTag, 14, kTextColour, Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    tagged(content, kHouseTag, 12, kGrey);
    tagged(content, kTimeTag, 12, kGrey, Qt::AlignRight | Qt::AlignVCenter);
    PropertyLook::filled(content, PropertyLook::stripColor())->setObjectName(QStringLiteral("band"));
    if (reuseIdentifier == kImgIdentifier) {
        auto* strip = new QWidget(content);
        Tag::set(strip, kStripTag);
        for (int i = 0; i < kPhotoViews; ++i) {
            auto* photo = new QLabel(strip);
            Tag::set(photo, kFirstPhotoTag + i);
            photo->hide();
            m_photos.append(photo);
            m_wanted.append(QString());
        }
    }
}

QString RepairListCell::identifierFor(const QVariantMap& record) {
    return RepairRecord::hasNoPhotos(record) ? kNoImgIdentifier : kImgIdentifier;
}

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
    if (QLabel* icon = labelWithTag(content, kTypeIconTag)) icon->setGeometry(kMargin, 12, 20, 20);
    if (QLabel* type = labelWithTag(content, kTypeTag)) type->setGeometry(38, 12, 140, 20);
    if (QLabel* status = labelWithTag(content, kStatusTag))
        status->setGeometry(w - kMargin - 100, 12, 100, 20);
    if (QLabel* text = labelWithTag(content, kContentTag))
        text->setGeometry(kMargin, 40, w - 2 * kMargin, 40);
    if (QLabel* house = labelWithTag(content, kHouseTag))
        house->setGeometry(kMargin, 84, w - 2 * kMargin - 140, 18);
    if (QLabel* time = labelWithTag(content, kTimeTag)) time->setGeometry(w - kMargin - 140, 84, 140, 18);
    if (auto* band = content->findChild<QWidget*>(QStringLiteral("band")))
        band->setGeometry(0, content->height() - kBand, w, kBand);
    if (QWidget* strip = Tag::find(content, kStripTag)) {
        const int side = (w - 2 * kMargin - (kPhotoViews - 1) * kPhotoGap) / kPhotoViews;
        strip->setGeometry(kMargin, kStripTop, w - 2 * kMargin, side);
        for (int i = 0; i < m_photos.size(); ++i)
            if (m_photos.at(i)) m_photos.at(i)->setGeometry(i * (side + kPhotoGap), 0, side, side);
    }
}

void RepairListCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    for (QString& wanted : m_wanted)
        wanted.clear();
}

void RepairListCell::setRecord(const QVariantMap& record) {
    QWidget* content = contentView();
    const int type = RepairRecord::typeOf(record);
    labelWithTag(content, kContentTag)->setText(RepairRecord::text(record, RepairRecord::Cnt));
    // A type outside the table shows no text and no icon, also in a cell that showed another row.
    QLabel* typeLabel = labelWithTag(content, kTypeTag);
    typeLabel->setText(RepairRecord::typeText(type));
    PropertyLook::setTextColor(typeLabel, RepairRecord::typeColor(type));
    labelWithTag(content, kTypeIconTag)->setPixmap(Image::named(RepairRecord::listIcon(type)));
    labelWithTag(content, kTimeTag)->setText(RepairRecord::text(record, RepairRecord::Time));
    labelWithTag(content, kHouseTag)->setText(RepairRecord::houseText(record));
    const int status = RepairRecord::statusOf(record);
    QLabel* statusLabel = labelWithTag(content, kStatusTag);
    statusLabel->setText(RepairRecord::statusText(status));
    PropertyLook::setTextColor(statusLabel, RepairRecord::statusColor(status));

    for (int i = 0; i < m_photos.size(); ++i) {
        m_wanted[i].clear();
        if (m_photos.at(i)) m_photos.at(i)->hide();
    }
    const QStringList names = RepairRecord::photoNames(record);
    for (int i = 0; i < names.size(); ++i) {
        // Empty names are skipped but keep their place; names past the strip find no view.
        if (names.at(i).isEmpty() || i >= m_photos.size() || !m_photos.at(i)) continue;
        loadThumbnail(i, names.at(i));
    }
}

void RepairListCell::loadThumbnail(int position, const QString& name) {
    QLabel* view = m_photos.at(position);
    view->show();
    view->clear();
    m_wanted[position] = name;
    const QString cacheName = name + kSmallSuffix;
    const QString path = UserAPI::getCacheImagePathWithName(cacheName);
    const QPointer<RepairListCell> self(this);
    if (QFile::exists(path)) {
        GlobalQueue::async([self, position, name, path] {
            const QImage image(path);
            MainQueue::async([self, position, name, image] {
                if (self) self->showThumbnail(position, name, image);
            });
        });
        return;
    }
    const QUrl url = RepairRecord::photoUrl(name);
    Log::write(Log::url(url));
    // Read and decoded on the global queue; the copy is cached and the photo shown on the main queue.
    GlobalQueue::async([self, position, name, cacheName, url] {
        QImage image;
        image.loadFromData(UrlReader::read(url));
        const QImage small = image.isNull() ? QImage()
                                            : image.scaled(kThumbnailSide, kThumbnailSide,
                                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        MainQueue::async([self, position, name, cacheName, image, small] {
            if (!small.isNull()) UserAPI::cacheImageIntoFileWithName(cacheName, small);
            if (self) self->showThumbnail(position, name, image);
        });
    });
}

void RepairListCell::showThumbnail(int position, const QString& name, const QImage& image) {
    QLabel* view = m_photos.value(position);
    if (!view || m_wanted.value(position) != name) return; // the cell shows another row now
    if (image.isNull())
        view->setPixmap(PropertyLook::aspectFill(Image::named(kDefaultImage).toImage(), view->size()));
    else
        view->setPixmap(PropertyLook::aspectFill(image, view->size()));
}
