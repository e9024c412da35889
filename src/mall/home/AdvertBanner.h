#pragma once

#include "LSADImage.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class BannerCarousel;
class QLabel;

// The advert banner of the two home pages (the home tab and the mall home) on a BannerCarousel:
// one picture per advert record, the default banner, and which record a tapped page stands for.
namespace AdvertBanner {

using Pictures = QList<QPointer<QLabel>>;

// The banner's picture until an advert's picture comes.
inline const QString kPlaceholder = QStringLiteral("moren_banner");
// The title of the page the default banner opens (the partner article).
inline const QString kPartnerTitle = QStringLiteral("栎邻居合伙人");

// One picture of `frame`'s size per record, loading the record's contentImage from the image
// server over kPlaceholder (failed downloads retried, low priority, the cached copy refreshed).
// The carousel shows a page's neighbours beside it while it turns, so two records give four
// pictures: first, second, first, second. Object names "advertPage<i>".
Pictures picturesFor(const QList<LSADImage>& records, const QRect& frame);
// The default banner's picture ("defaultBanner"), which takes its own taps.
QLabel* defaultPicture(const QRect& frame, std::function<void()> tap);
// The banner waiting for its adverts: kPlaceholder ("bannerPlaceholder"), which opens nothing.
QLabel* waitingPicture(const QRect& frame);
// The record that page `index` shows (index mod 2 for two records), or nullptr.
const LSADImage* recordOfPage(const QList<LSADImage>& records, int index);
// Puts the pictures on the carousel: its timer stopped, `dots` page dots (at least 1), the turning
// interval, and one page per picture (turning from two pages on).
void show(BannerCarousel* carousel, const Pictures& pictures, int dots, double interval);

} // namespace AdvertBanner
