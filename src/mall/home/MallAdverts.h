#pragma once

#include "LSADImage.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "ui/LSTapImageView.h"

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class MallHomeHost;
class NLMainTableViewController;

// The mall home's adverts of the mall channel ("PVCS"): the banner ("PVCS01", or the default
// banner), the try-your-luck link ("PVCS02"), the four promotion tiles' pictures ("PVCS09" to
// "PVCS12") and the small category tile ("PVCS03", whose tap opens its record through the page's
// redirect rule). A refused or failed load shows the default banner; a reply whose list is null
// keeps the tiles and the try link, and a list without tiles puts their placeholders back. It goes
// with its page, and reaches it through what the page offers (MallHomeHost).
class MallAdverts final : public QObject {
    Q_OBJECT
public:
    // The tiles' pictures until their adverts' images come.
    static inline const QString kGroupBuyPlaceholder = QStringLiteral("Mall_tuanGouMoren");
    static inline const QString kRecommendPlaceholder = QStringLiteral("Mall_tuiJianMoren");
    static inline const QString kTopPlaceholder = QStringLiteral("Mall_top10Moren");
    static inline const QString kNewPlaceholder = QStringLiteral("Mall_xinPingMoren");
    static inline const QString kCategoryPlaceholder = QStringLiteral("moren_temp80W74H");
    static constexpr double kBannerInterval = 5;
    static constexpr double kBannerDesignHeight = 153;

    // The pictures the adverts fill.
    struct Pictures {
        QPointer<BannerCarousel> banner;
        QPointer<QLabel> groupBuy;
        QPointer<QLabel> recommend;
        QPointer<QLabel> top;
        QPointer<QLabel> weekly;
        QPointer<LSTapImageView> category;
    };

    explicit MallAdverts(MallHomeHost* host);
    // The page's pictures (none until the page's view is made).
    void setPictures(const Pictures& pictures) { m_pictures = pictures; }

    // The banner's frame for the screen width.
    static QRect bannerFrame();

    // Asks for the adverts and fills what they show.
    void load();
    void fillBanner(const QList<LSADImage>& records);
    void showDefaultBanner();
    void showBannerPages(const QList<LSADImage>& records);
    void fillTiles(const QList<LSADImage>& records);
    // The banner page `index`'s web page, when its record has an address.
    void openBannerPage(int index);
    void openDefaultBanner();
    // The try-your-luck link, when there is one.
    void openTry();
    // Nothing of the adverts shown (another village chosen): the banner waits for its pictures,
    // the tiles show their placeholders, no record or link is left to open.
    void showWaiting();

    QList<LSADImage> adverts() const { return m_adverts; }
    QList<LSADImage> bannerRecords() const { return m_bannerRecords; }
    QString tryUrl() const { return m_tryUrl; }
    QString tryTitle() const { return m_tryTitle; }

private:
    void showFailure();
    void takeReply(const QVariant& reply);

    MallHomeHost* m_host;
    QPointer<NLMainTableViewController> m_page;
    Pictures m_pictures;
    QString m_tryUrl;
    QString m_tryTitle;
    QList<LSADImage> m_adverts;
    QList<LSADImage> m_bannerRecords;
    QList<QPointer<QLabel>> m_imageViews;
};
