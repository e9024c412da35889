/*
 * Builds the picture labels of a banner, hands them to a carousel and maps a page back to its
 * advert record. picturesFor and recordOfPage share one rule, that exactly two records make four
 * pages, so a change to one needs the matching change in the other. The labels are created without
 * a parent, and Pictures holds them only through QPointers.
 */
#include "AdvertBanner.h"

#include "net/ServerAddress.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/views/Image.h"
#include "ui/LSTapImageView.h"

#include <QLabel>
#include <QUrl>

namespace AdvertBanner {

Pictures picturesFor(const QList<LSADImage>& records, const QRect& frame) {
    const QPixmap placeholder = Image::named(kPlaceholder);
    const RemoteImageLoader::Options options =
        RemoteImageLoader::RetryFailed | RemoteImageLoader::LowPriority | RemoteImageLoader::RefreshCached;
    auto pictureOf = [&](const LSADImage& record) {
        auto* picture = new QLabel;
        picture->setScaledContents(true);
        picture->setGeometry(frame);
        RemoteImageLoader::shared()->setImageWithURL(
            picture, QUrl(ServerAddress::imageServer() + record.contentImage), placeholder, {}, options);
        return picture;
    };
    Pictures pictures;
    for (const LSADImage& record : records)
        pictures << pictureOf(record);
    // Two further labels go in front, because one widget cannot stand on two pages: A, B becomes
    // A, B, A, B.
    if (records.size() == 2) {
        pictures.insert(0, pictureOf(records.at(0)));
        pictures.insert(1, pictureOf(records.at(1)));
    }
    for (int i = 0; i < pictures.size(); ++i)
        pictures.at(i)->setObjectName(QStringLiteral("advertPage%1").arg(i));
    return pictures;
}

QLabel* defaultPicture(const QRect& frame, std::function<void()> tap) {
    auto* picture = new LSTapImageView;
    picture->setObjectName(QStringLiteral("defaultBanner"));
    picture->setScaledContents(true);
    picture->setPixmap(Image::named(QStringLiteral("defaultBanner")));
    picture->setGeometry(frame);
    picture->setTapBlock(std::move(tap));
    return picture;
}

QLabel* waitingPicture(const QRect& frame) {
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("bannerPlaceholder"));
    picture->setScaledContents(true);
    picture->setPixmap(Image::named(kPlaceholder));
    picture->setGeometry(frame);
    return picture;
}

// With two records pages 0 to 3 give records 0, 1, 0, 1. The pointer leads into the caller's list
// and is valid only while that list lives unchanged.
const LSADImage* recordOfPage(const QList<LSADImage>& records, int index) {
    const int record = records.size() == 2 ? index % 2 : index;
    return record >= 0 && record < records.size() ? &records.at(record) : nullptr;
}

// The page function keeps its own copy of the list, so it does not depend on the argument's
// lifetime; a label destroyed meanwhile or an index out of range gives nullptr.
void show(BannerCarousel* carousel, const Pictures& pictures, int dots, double interval) {
    carousel->stopTimer();
    carousel->setNumberOfDots(qMax(1, dots));
    carousel->setInterval(interval);
    carousel->setPages(static_cast<int>(pictures.size()),
                       [pictures](int index) -> QWidget* { return pictures.value(index); });
}

} // namespace AdvertBanner
