/*
 * Deals the records of one reply out by channel code to the banner, the try link and the tiles.
 * takeReply checks the envelope, then fillBanner and fillTiles each redraw their share, while a
 * failure ends in showFailure, which redraws the banner alone. m_bannerRecords answers the taps on
 * the pages built from m_imageViews, so the two have to change together before showBannerPages
 * runs. setPictures has to supply the banner before anything here draws it.
 */
#include "MallAdverts.h"

#include "AdvertBanner.h"
#include "LSAdvertiseNetHelper.h"
#include "MallHomeHost.h"
#include "MallRedirect.h"
#include "net/FailedRequest.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "ui/LSTapImageView.h"

#include <QLabel>
#include <QUrl>
#include <cmath>

MallAdverts::MallAdverts(MallHomeHost* host)
    : QObject(host->homePage())
    , m_host(host)
    , m_page(host->homePage()) {}

// Scales the 153-point design height from a screen 320 points wide: a width of 375 gives 375 × 153
// / 320 = 179.3, rounded to 179.
QRect MallAdverts::bannerFrame() {
    return QRect(0, 0, Screen::width(),
                 static_cast<int>(std::lround(Screen::width() * kBannerDesignHeight / 320)));
}

void MallAdverts::load() {
    m_imageViews.clear();
    // The reply may come after this object or its page has gone; the guarded pointer lets both
    // callbacks find that out before they touch a member.
    QPointer<MallAdverts> self(this);
    LSAdvertiseNetHelper::getAdvertiseImage(
        8,
        [self](const QVariant& reply) {
            if (self && self->m_page) self->takeReply(reply);
        },
        [self](const FailedRequest&) {
            if (!self || !self->m_page) return;
            self->m_host->homeEndRefreshing();
            LSRequestObj::defaultHelper()->endRef(self->m_host->scroller(), 0);
            self->showFailure();
        });
}

void MallAdverts::showFailure() {
    showDefaultBanner();
    showBannerPages({});
}

void MallAdverts::takeReply(const QVariant& reply) {
    m_host->homeEndRefreshing();
    const QVariantMap envelope = reply.toMap();
    if (Foundation::describe(envelope.value(QStringLiteral("code"))) != QLatin1String("200")) {
        showFailure();
        LSRequestObj::defaultHelper()->endRef(m_host->scroller(), 0);
        return;
    }
    const QVariant data = envelope.value(QStringLiteral("data"));
    const QVariant list = data.toMap().value(QStringLiteral("resultList"));
    // A null list keeps the tiles and the try link; a missing one (below) clears them.
    if (data.typeId() != QMetaType::QVariantMap || Foundation::isNull(list)) {
        showFailure();
        return;
    }
    // From here on the reply replaces what was shown. The link texts are emptied before the scan,
    // so a list without "PVCS02" leaves openTry nothing to open.
    m_adverts = LSADImage::recordsFromList(list);
    m_tryUrl = QStringLiteral("");
    m_tryTitle = QStringLiteral("");
    QList<LSADImage> banner;
    bool tryFound = false;
    // The first "PVCS02" record wins and later ones are passed over, while each "PVCS01" record is
    // kept for the banner in list order. Records A (PVCS01), B (PVCS02), C (PVCS01), D (PVCS02)
    // give the banner A and C and the link of B.
    for (const LSADImage& record : std::as_const(m_adverts)) {
        if (!tryFound && record.channelNum == QLatin1String("PVCS02")) {
            tryFound = true;
            // Texts as shown: a missing member is "".
            m_tryUrl = record.redirectpath.isNull() ? QStringLiteral("") : record.redirectpath;
            m_tryTitle = record.contentName.isNull() ? QStringLiteral("") : record.contentName;
        }
        if (record.channelNum == QLatin1String("PVCS01")) banner << record;
    }
    fillBanner(banner);
    fillTiles(m_adverts);
}

void MallAdverts::fillBanner(const QList<LSADImage>& records) {
    // The pictures always come anew; the carousel drops the old pages.
    m_bannerRecords = records;
    m_imageViews = AdvertBanner::picturesFor(records, bannerFrame());
    // Without records the default picture takes the place of what picturesFor returned. With
    // records the default-image mode has to be switched off again, as an earlier failure may have
    // left it on.
    if (records.isEmpty()) {
        showDefaultBanner();
        showBannerPages(records);
        return;
    }
    m_pictures.banner->setDefaultImageMode(false);
    showBannerPages(records);
}

// Prepares the default picture but does not put it on the carousel; the callers here follow up
// with showBannerPages. The old records are dropped so that openBannerPage cannot open their
// addresses while the default shows, and the picture brings its own tap action.
void MallAdverts::showDefaultBanner() {
    m_imageViews.clear();
    m_bannerRecords.clear();
    m_pictures.banner->setDefaultImageMode(true);
    QPointer<MallAdverts> self(this);
    m_imageViews << AdvertBanner::defaultPicture(bannerFrame(), [self] {
        if (self && self->m_page) self->openDefaultBanner();
    });
}

void MallAdverts::showWaiting() {
    m_adverts.clear();
    m_bannerRecords.clear();
    m_tryUrl.clear();
    m_tryTitle.clear();
    m_pictures.banner->setDefaultImageMode(false);
    m_imageViews = {AdvertBanner::waitingPicture(bannerFrame())};
    showBannerPages({});
    // An empty list runs only the first pass of fillTiles, the one that sets the placeholders.
    fillTiles({});
}

void MallAdverts::showBannerPages(const QList<LSADImage>& records) {
    BannerCarousel* banner = m_pictures.banner;
    // Deleted at once and not with deleteLater, so the label is gone before the pages are handed
    // to the carousel.
    if (QLabel* placeholder =
            banner->findChild<QLabel*>(QStringLiteral("bannerPlaceholder"), Qt::FindDirectChildrenOnly))
        delete placeholder;
    // The record count travels apart from the pictures because the default and waiting pictures
    // are shown with a count of 0.
    AdvertBanner::show(banner, m_imageViews, static_cast<int>(records.size()), kBannerInterval);
}

void MallAdverts::openBannerPage(int index) {
    // A null record and a record without an address both make the tap do nothing.
    const LSADImage* record = AdvertBanner::recordOfPage(m_bannerRecords, index);
    if (record && !record->redirectpath.isEmpty())
        MallRedirect::openWebPage(m_page, record->redirectpath, record->contentName);
}

void MallAdverts::openDefaultBanner() {
    MallRedirect::openWebPage(m_page, ServerAddress::partnerArticlePage(), AdvertBanner::kPartnerTitle);
}

void MallAdverts::openTry() {
    if (!m_tryUrl.isEmpty()) MallRedirect::openWebPage(m_page, m_tryUrl, m_tryTitle);
}

// Works in two passes: each tile present first gets its placeholder, then the records load their
// images over it. A tile whose record is missing therefore loses its earlier picture, and of two
// records with the same code the later one starts its load last.
void MallAdverts::fillTiles(const QList<LSADImage>& records) {
    struct Tile {
        QLabel* picture;
        const QString& placeholder;
    };
    const Tile groupBuy{m_pictures.groupBuy, kGroupBuyPlaceholder};
    const Tile recommend{m_pictures.recommend, kRecommendPlaceholder};
    const Tile top{m_pictures.top, kTopPlaceholder};
    const Tile weekly{m_pictures.weekly, kNewPlaceholder};
    const Tile category{m_pictures.category, kCategoryPlaceholder};
    for (const Tile& tile : {groupBuy, recommend, top, weekly, category})
        if (tile.picture) tile.picture->setPixmap(Image::named(tile.placeholder));
    const auto load = [](const Tile& tile, const QString& path) {
        // A record without a picture leaves the placeholder.
        if (!tile.picture || path.isEmpty()) return;
        RemoteImageLoader::shared()->setImageWithURL(tile.picture, QUrl(ServerAddress::imageServer() + path),
                                                     Image::named(tile.placeholder));
    };
    // Each record is a copy, so its path can be changed below without altering the caller's list,
    // and the tap block can keep it after the loop has ended.
    for (LSADImage record : records) {
        const QString& code = record.channelNum;
        if (code == QLatin1String("PVCS09")) {
            // The record's url is preferred for this tile; contentImage stands in only when url is
            // empty.
            load(groupBuy, record.url.isEmpty() ? record.contentImage : record.url);
        } else if (code == QLatin1String("PVCS10")) {
            // The path is joined directly to the server's address, so "a/b.png" first becomes
            // "/a/b.png". An empty path stays empty, since load would take a lone slash for a
            // picture and not keep the placeholder.
            if (!record.contentImage.isEmpty() && !record.contentImage.startsWith(QLatin1Char('/')))
                record.contentImage = QStringLiteral("/") + record.contentImage;
            load(recommend, record.contentImage);
        } else if (code == QLatin1String("PVCS11")) {
            load(top, record.contentImage);
        } else if (code == QLatin1String("PVCS12")) {
            load(weekly, record.contentImage);
        } else if (code == QLatin1String("PVCS03")) {
            load(category, record.contentImage);
            if (m_pictures.category)
                m_pictures.category->setTapBlock(MallHomeHost::whileAlive(
                    m_host, [record](MallHomeHost* page) { page->pushToCategory(record); }));
        }
    }
}
