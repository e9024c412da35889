/*
 * Runs the mall home against a scripted mall API server and checks what the advert records become
 * on screen: banner pages, tile pictures and the try link. The tests script the adverts reply
 * before MallHome::open(), because opening the page sends the request, and then wait with the
 * QTRY_ macros until the answer shows. Tests that look at pictures also start an image server,
 * whose reply colour depends on the path alone, so a tile's colour tells which path was fetched.
 * Second replies are scripted by replacing the payload and making the page load again, by a direct
 * call or by the village change notification.
 */
#include "MallHomeFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/home/LSAdViewController.h"
#include "mall/home/LSPVTryViewController.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Image.h"
#include "shell/LSRequestObj.h"
#include "sim/http/SimRequest.h"
#include "store/NotificationNames.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// A null path or name leaves its key out of the record, while an empty but non-null string puts
// the key in with an empty value. The difference between "no link" and "empty link" rests on this,
// so pass QString("") and not QString() for an empty one.
QVariantMap bannerAdvert(const QString& code, const QString& image, const QString& path = {},
                         const QString& name = {}) {
    QVariantMap record{{"channelNum", code}, {"contentImage", image}};
    if (!path.isNull()) record.insert("redirectpath", path);
    if (!name.isNull()) record.insert("contentName", name);
    return record;
}

// Banner records whose links are "http://127.0.0.1:1/<name>.html", "" for an empty one.
QVariantList bannerRecords(const QStringList& names) {
    QVariantList list;
    for (const QString& name : names)
        list << bannerAdvert("PVCS01", "/" + name + ".png",
                             name.isEmpty() ? QString("") : "http://127.0.0.1:1/" + name + ".html",
                             "标题" + name);
    return list;
}

// The picture the image server gives for `path`: one colour per path.
QColor colourOf(const QString& path) {
    // The hash picks a hue from 0 to 359, and the server and the checks both come here, so they
    // agree on it. The way through rgb() turns the HSV colour into an RGB one: QColor's == also
    // compares the colour model, and pixelColor() returns RGB.
    return QColor(QColor::fromHsv(int(qHash(path) % 360), 200, 200).rgb());
}

// The colour a tile shows at its centre.
QColor centreColour(const QLabel* picture) {
    // A label without a picture gives an invalid colour, which equals none of the served ones, so
    // a QTRY_COMPARE on it keeps waiting. The pictures are one flat colour, so scaling does not
    // change the centre pixel.
    const QImage image = picture->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

// The mall home's adverts: the banner, the try-your-luck link and the five tiles.
class MallBannerTest final : public QObject {
    Q_OBJECT

    // Every picture path answers with its own colour.
    static void servePictures(SimFixture& images) {
        // PNG is lossless, so the colour arrives exactly as filled and can be compared with ==,
        // without a tolerance.
        images->setFallback([](const SimRequest& request) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(colourOf(request.path));
            return SimResponse::bytes(ImageData::pngData(image), "image/png");
        });
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row starts with the
    // state or timer rate another one left.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // The banner by its "PVCS01" records: pages, turning, and what a tap on a page opens.
    void banner_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("tapped");    // the page tapped
        QTest::addColumn<QString>("opens"); // the link opened, "" nothing
        // "partner" is no record name but a marker: the test body compares it and then expects the
        // partner article page instead of a link built from the name.
        QTest::newRow("none: the default banner") << QStringList() << 1 << 0 << "partner";
        QTest::newRow("one stands still") << QStringList{"a"} << 1 << 0 << "a";
        // Two records make four pages that stand for a, b, a, b. Page 2 therefore opens a again
        // and page 3 opens b, although there are only two dots.
        QTest::newRow("two as four, third is the first") << QStringList{"a", "b"} << 4 << 2 << "a";
        QTest::newRow("two as four, fourth is the second") << QStringList{"a", "b"} << 4 << 3 << "b";
        QTest::newRow("three, third") << QStringList{"a", "b", "c"} << 3 << 2 << "c";
        QTest::newRow("empty link opens nothing") << QStringList{""} << 1 << 0 << "";
    }
    void banner() {
        QFETCH(QStringList, names);
        QFETCH(int, pages);
        QFETCH(int, tapped);
        QFETCH(QString, opens);
        MallHome home;
        // The banner's records among others, which it leaves out.
        QVariantList list{bannerAdvert("PVCS09", "/g.png")};
        list << bannerRecords(names);
        list << bannerAdvert("PVCS02", "", "http://127.0.0.1:1/try.html", "试试");
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", list}});
        home.open();
        BannerCarousel* carousel = home.page->adImageScrollView();
        QTRY_COMPARE(carousel->totalPages(), pages);
        // One request for "PVCS" brings the records of all the codes. The village is the 101 that
        // MallHome's constructor saved.
        const QVariantMap body = home.mall->requestsTo(kAdvertsPath).first().json.toMap();
        QCOMPARE(body.value("channelNum").toString(), QStringLiteral("PVCS"));
        QCOMPARE(body.value("contentVillage").toString(), QStringLiteral("101"));
        QVERIFY(!carousel->findChild<QLabel*>(QStringLiteral("bannerPlaceholder")));
        QCOMPARE(carousel->isDefaultImageMode(), names.isEmpty());
        // Dots count records and not pages: two records give four pages but two dots, and the
        // default banner still has one dot.
        QCOMPARE(carousel->numberOfDots(), qMax(1, int(names.size())));
        // A single page has nothing to turn to, so it gets no timer; rows with three or four pages
        // must have one.
        QCOMPARE(carousel->timer() != nullptr, pages > 1);
        QCOMPARE(carousel->interval(), 5.0);
        // Without this the banner could turn by itself between reaching the wanted page and the
        // tap, and the tap would open another record. Keep `tapped` below `pages` in the data, or
        // the loop below never ends.
        carousel->stopTimer();
        while (carousel->currentPageIndex() != tapped)
            carousel->turnToNextPage();
        // The default banner is tapped on its page view, a banner made of records on the carousel
        // itself, at its centre.
        if (names.isEmpty())
            QTest::mouseClick(carousel->pageView(0), Qt::LeftButton);
        else
            QTest::mouseClick(carousel, Qt::LeftButton, Qt::NoModifier, carousel->rect().center());
        // The result is read straight after the click, without a wait, so a tap has to push its
        // page synchronously. With an empty link the mall home is still on top and the cast in
        // pushed() gives nullptr.
        auto* page = home.pushed<LSAdViewController>();
        if (opens.isEmpty()) {
            QVERIFY(!page);
            return;
        }
        QVERIFY(page);
        QVERIFY(page->hidesBottomBarWhenPushed());
        if (opens == QLatin1String("partner")) {
            QCOMPARE(page->advertiseUrl(), ServerAddress::partnerArticlePage());
            QCOMPARE(page->title(), QStringLiteral("栎邻居合伙人"));
        } else {
            QCOMPARE(page->advertiseUrl(), "http://127.0.0.1:1/" + opens + ".html");
            QCOMPARE(page->title(), "标题" + opens);
        }
    }

    // The tiles' pictures: "url" before "contentImage" for group buy, a "/" put in front of a
    // path without one, the last record of a code winning, and a placeholder where no record (or
    // no path) gives a picture.
    void tiles() {
        // Declared before MallHome on purpose of lifetime: locals are destroyed in reverse order,
        // so the window and its page go while the image server still exists. It also has to be
        // there before open(), when the pictures start to be asked for.
        SimFixture images(EndpointTable::Server::Image);
        servePictures(images);
        MallHome home;
        // Tiles 0 to 3 take the codes PVCS09 to PVCS12 in that order, and the small tile G1 takes
        // PVCS03. PVCS08 is the code whose picture must not be fetched at all.
        home.mall->setPayload(
            kAdvertsPath,
            QVariantMap{{"resultList",
                         QVariantList{QVariantMap{{"channelNum", "PVCS09"},
                                                  {"url", "/url.png"},
                                                  {"contentImage", "/content.png"}},
                                      bannerAdvert("PVCS10", "tile.png"), bannerAdvert("PVCS11", "/old.png"),
                                      bannerAdvert("PVCS11", "/top.png"), bannerAdvert("PVCS12", ""),
                                      QVariantMap{{"channelNum", "PVCS03"},
                                                  {"contentImage", "/g1.png"},
                                                  {"redirectType", "LIST"},
                                                  {"redirectpath", "大米"},
                                                  {"contentName", "大米"}},
                                      bannerAdvert("PVCS08", "/x.png")}}});
        home.open();
        const QList<QLabel*> tiles = home.page->tileImages();
        QTRY_COMPARE(centreColour(tiles.at(0)), colourOf("/url.png"));
        // The record says "tile.png", so the colour matches only if the request arrived as
        // "/tile.png".
        QTRY_COMPARE(centreColour(tiles.at(1)), colourOf("/tile.png"));
        QTRY_COMPARE(centreColour(tiles.at(2)), colourOf("/top.png"));
        QTRY_COMPARE(centreColour(home.page->imageViewG1()), colourOf("/g1.png"));
        // Weekly new goods had no path: its placeholder stays.
        QCOMPARE(tiles.at(3)->pixmap().toImage(), Image::named("Mall_xinPingMoren").toImage());
        // The list is read after the pictures have been shown, so the image server has already
        // recorded their requests. The contentImage passed over in favour of "url" must not be
        // among them.
        QStringList asked;
        for (const SimRequest& request : images->requests())
            asked << request.path;
        QVERIFY(!asked.contains("/content.png"));
        QVERIFY(!asked.contains("/x.png"));

        // The small category tile follows the redirect rule of its record.
        QTest::mouseClick(home.page->imageViewG1(), Qt::LeftButton);
        // The redirect type LIST makes the record's path a search word, so 大米 ends up as the list
        // page's keyword and not as an address.
        auto* list = home.pushed<LSSecondViewController>();
        QVERIFY(list);
        QVERIFY(list->isSearchResult());
        QCOMPARE(list->keyWord(), QStringLiteral("大米"));
    }

    // The page fills its tiles from the records it is handed, the way the adverts' reply does.
    void tilesFilledByThePage() {
        SimFixture images(EndpointTable::Server::Image);
        servePictures(images);
        MallHome home;
        // The server's own list is empty, so the colours checked at the end can only come from the
        // records handed to configAdViews.
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", QVariantList()}});
        home.open();
        QTRY_VERIFY(!home.mall->requestsTo(kAdvertsPath).isEmpty());
        home.page->configAdViews(LSADImage::recordsFromList(
            QVariantList{bannerAdvert("PVCS10", "/tile.png"), bannerAdvert("PVCS11", "/top.png")}));
        const QList<QLabel*> tiles = home.page->tileImages();
        QTRY_COMPARE(centreColour(tiles.at(1)), colourOf("/tile.png"));
        QTRY_COMPARE(centreColour(tiles.at(2)), colourOf("/top.png"));
    }

    // A null "resultList" shows the default banner and keeps the tiles and the try link; a missing
    // one empties the try link and puts every tile back on its placeholder; a refused reply and a
    // failed request show the default banner and keep the rest.
    void replies_data() {
        // The first column names the kind of reply: "300" is a refusal with that code, "drop" a
        // connection that ends without an answer.
        QTest::addColumn<QString>("second"); // the second reply
        QTest::addColumn<bool>("tilesKept");
        QTest::addColumn<QString>("tryUrl");
        QTest::newRow("null list") << "null" << true << "http://127.0.0.1:1/try.html";
        // The key is absent here, while in the row above it is present and holds a null. The page
        // treats the two differently, so they must not be merged.
        QTest::newRow("missing list") << "missing" << false << "";
        QTest::newRow("refused") << "300" << true << "http://127.0.0.1:1/try.html";
        QTest::newRow("failed") << "drop" << true << "http://127.0.0.1:1/try.html";
    }
    void replies() {
        QFETCH(QString, second);
        QFETCH(bool, tilesKept);
        QFETCH(QString, tryUrl);
        SimFixture images(EndpointTable::Server::Image);
        servePictures(images);
        MallHome home;
        // The first reply fills one tile, the banner and the try link, so that each part has
        // something to lose or to keep when the second reply comes.
        home.mall->setPayload(
            kAdvertsPath,
            QVariantMap{{"resultList",
                         QVariantList{bannerAdvert("PVCS09", "/g.png"), bannerRecords({"a"}).first(),
                                      bannerAdvert("PVCS02", "", "http://127.0.0.1:1/try.html", "试试")}}});
        home.open();
        const QList<QLabel*> tiles = home.page->tileImages();
        QTRY_COMPARE(centreColour(tiles.at(0)), colourOf("/g.png"));
        QCOMPARE(home.page->tryUrl(), QStringLiteral("http://127.0.0.1:1/try.html"));
        QCOMPARE(home.page->tryTitle(), QStringLiteral("试试"));
        QVERIFY(!home.page->adImageScrollView()->isDefaultImageMode());

        if (second == QLatin1String("null"))
            home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", Foundation::null()}});
        else if (second == QLatin1String("missing"))
            home.mall->setPayload(kAdvertsPath, QVariantMap{});
        else if (second == QLatin1String("300"))
            home.mall->setMessage(kAdvertsPath, 300, QStringLiteral("暂无"));
        else
            home.mall->setReply(kAdvertsPath, SimResponse::drop());
        home.page->getAdvertiseImageIsFirst(false);
        // The banner was just seen out of default mode, so this wait cannot succeed before the
        // second reply has been dealt with. The checks after it then need no wait of their own.
        QTRY_VERIFY(home.page->adImageScrollView()->isDefaultImageMode());
        QCOMPARE(home.page->adImageScrollView()->totalPages(), 1);
        QCOMPARE(home.page->tryUrl(), tryUrl);
        if (tilesKept)
            QCOMPARE(centreColour(tiles.at(0)), colourOf("/g.png"));
        else
            QCOMPARE(tiles.at(0)->pixmap().toImage(), Image::named("Mall_tuanGouMoren").toImage());
    }

    // The try link: the try page gets it, and clickChangeUrl opens it when there is one.
    void tryLink_data() {
        // For the try link the first PVCS02 record wins. The tiles go the other way, where the
        // last record of a code wins.
        QTest::addColumn<QVariantList>("records");
        QTest::addColumn<QString>("url");
        QTest::newRow("first of two")
            << QVariantList{bannerAdvert("PVCS02", "", "http://127.0.0.1:1/t1.html", "转盘"),
                            bannerAdvert("PVCS02", "", "http://127.0.0.1:1/t2.html", "二")}
            << "http://127.0.0.1:1/t1.html";
        QTest::newRow("none") << QVariantList{bannerAdvert("PVCS01", "/a.png", "http://127.0.0.1:1/a.html")}
                              << "";
        // This record has neither a redirectpath nor a contentName key, so both the link and the
        // title have to come out empty.
        QTest::newRow("without link") << QVariantList{bannerAdvert("PVCS02", "")} << "";
    }
    void tryLink() {
        QFETCH(QVariantList, records);
        QFETCH(QString, url);
        MallHome home;
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", records}});
        home.open();
        // Every row ends with at least one banner page, the default one if no PVCS01 record came,
        // so the page count serves as the sign that the banner is filled.
        QTRY_VERIFY(home.page->adImageScrollView()->totalPages() > 0);
        QCOMPARE(home.page->tryUrl(), url);
        // QString's == takes null and empty as equal, so the comparison above cannot tell them
        // apart; the link must be an empty string and not a null one.
        QVERIFY(!home.page->tryUrl().isNull());
        home.page->clickChangeUrl();
        auto* web = home.pushed<LSAdViewController>();
        QCOMPARE(web != nullptr, !url.isEmpty());
        if (web) {
            QCOMPARE(web->advertiseUrl(), url);
            QCOMPARE(web->title(), QStringLiteral("转盘"));
            // The web page has to go first: pushed() looks only at the top of the stack, and the
            // try page is opened from the home underneath.
            home.nav()->popViewControllerAnimated(false);
        }
        // Unlike clickChangeUrl, this button opens its page even without a link; the page then
        // gets an empty address and title.
        home.page->view()->findChild<QPushButton*>(QStringLiteral("entryButton12603"))->click();
        auto* tryPage = home.pushed<LSPVTryViewController>();
        QVERIFY(tryPage);
        QCOMPARE(tryPage->stringUrl(), url);
        QCOMPARE(tryPage->stringTitleName(), home.page->tryTitle());
        QCOMPARE(tryPage->stringTitleName().isEmpty(), url.isEmpty());
    }

    // The banner's turning is paused while the page is off screen and resumes when it is back.
    void turningPausesOffScreen() {
        MallHome home;
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", bannerRecords({"a", "b", "c"})}});
        home.open();
        BannerCarousel* carousel = home.page->adImageScrollView();
        QTRY_VERIFY(carousel->timer());
        // remainingTime() is in milliseconds. A running banner is due within its 5 second
        // interval, far below 3600000, while a paused one reports a time beyond the hour, so the
        // limit tells the two states apart without exact timing.
        const int hour = 3600 * 1000;
        QVERIFY(carousel->timer()->remainingTime() < hour);
        home.nav()->pushViewController(new LSPVTryViewController, false);
        QTRY_VERIFY(carousel->timer()->remainingTime() > hour);
        home.nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(carousel->timer()->remainingTime() < hour);
    }

    // The adverts of the village the resident has just left answer after the new village's: the
    // banner keeps the new village's.
    void lateAdvertsOfTheLastVillageAreDropped() {
        MallHome home;
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", bannerRecords({"a", "b", "c"})}});
        // The first answer is held back after its request was handled; later ones go out at once.
        // That makes the old village's answer the last to arrive.
        home.mall->setAfterHandling(home.mall->fullPath(kAdvertsPath), SimResponse::Mode::Held, 0, 1);
        home.open();
        // The payload may be replaced only after the first request has come in, otherwise that
        // request would also be answered with the new village's list.
        QTRY_COMPARE(home.mall->requestsTo(kAdvertsPath).size(), 1);

        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", bannerRecords({"d"})}});
        // The new village is saved before the notification is posted, because the page loads again
        // on the notification and takes the village from here.
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "102"}, {"des", "竹溪苑"}, {"lat", ""}, {"lng", ""}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        BannerCarousel* carousel = home.page->adImageScrollView();
        // The old list has three records and the new one has one, so the count alone tells whose
        // adverts are shown.
        QTRY_COMPARE(home.page->bannerRecords().size(), 1);
        QCOMPARE(carousel->totalPages(), 1);

        QCOMPARE(home.mall->releaseHeld(), 1);
        // Without this wait the last two checks could pass merely because the late answer had not
        // reached the page yet.
        QTRY_VERIFY(mallRequestsSettled());
        QCOMPARE(home.page->bannerRecords().size(), 1);
        QCOMPARE(carousel->totalPages(), 1);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
NW_TEST(MallBannerTest)
#include "MallBannerTest.moc"
