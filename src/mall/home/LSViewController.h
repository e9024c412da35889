#pragma once

#include "AdvertBanner.h"
#include "AutoShowView.h"
#include "HouseGate.h"
#include "LSADImage.h"
#include "LS_Home_JuHuaSuanControllerViewController.h"
#include "account/FEPopupMenuController.h"
#include "mall/order/LSCartCount.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/ScrollViewDelegate.h"
#include "shell/LSBaseViewController.h"
#include "shell/PVCustomTitleView.h"
#include "ui/CycleNotificationView.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

class HomeTabDuties;
class QAbstractButton;
class QLabel;
struct Notification;

// The home tab's root page ("LSViewController" of "Main"): one vertically scrolling page for the
// selected village. Top to bottom: the advert banner of the home channel ("SY01"), turning every
// 5 s; eight entry tiles (tags 1000 ... 1007) into the estate and mall services; the notice line,
// a rotating banner of the message list file's "msg" texts, 36 points high while the list holds
// any and 0 when it is empty, whose "忽略" drops the message shown; the band of recommended
// merchants (AutoShowView) while the village has some; and the flash-sale panel, hosted in a view
// tagged 1234. Frames are computed from the screen width W: the banner is W×153/320 high, the
// tiles W/4 wide, the merchants' band W×0.48+20; the scroll range follows the content.
//
// It keeps the mall cart count fresh for the village (LSCartCount), reloads the cart count, the
// adverts and the merchants on pull-to-refresh and at a change of village ("ChangeCommunity": at
// once, or as the page shows again when another page covers it; the old village's banner, merchants
// and flash-sale products go at the change), and paints the
// navigation bar in the accent colour as the page scrolls (fully at 32 points).
//
// Its title bar (PVCustomTitleView) opens the user-centre drawer (one for the process,
// sharedDrawer; a drag from the left edge opens it too), the product search and the village pages.
//
// Being the one page that is always loaded, it carries the app's start-up and account duties
// (HomeTabDuties, made with the page and living as long): at load the tab bar's mark, the cleared
// reminders and the contacts refresh; at each appearance the first-launch guide, which makes the
// rest of the appearance wait until the page comes on screen again after it, then the village
// check and, last, the push tags; the door lists after a login, the way to binding a house after
// a registration and the stored state's reset on logout. Of a logout the page resets its title
// ("请选择小区"), its doors and isLogin; of a login it marks itself logged in and reloads its data.
//
// Object names for tests: "baseScrollerView", "adImageScrollView", "butotnView",
// "entryButton<tag>", "noticeLine", "noticeIgnoreBtn", "pinPaiShowView", "juHuaSuanHost",
// "defaultBanner" (the default banner's picture), "advertPage<i>".
class LSViewController final : public LSBaseViewController, private ScrollViewDelegate {
    Q_OBJECT
public:
    // The navigation bar's accent colour (red 1, green 0.753, blue 0).
    static QColor accentColor();
    static inline const QString kPartnerTitle = AdvertBanner::kPartnerTitle;
    static inline const QString kBindFirst = HouseGate::kBindFirst;
    static inline const QString kMerchantsPath = QStringLiteral("ci/merchant/merchant/has/recommend");
    static inline const QString kCartCountPath = LSCartCount::kQueryPath;
    static constexpr int kHostTag = 1234;
    static constexpr double kBannerInterval = 5;
    static constexpr double kEndRefreshSeconds = 1.5;

    // Geometry for a screen W points wide (points, not rounded).
    static double bannerHeight(double width);
    static double buttonViewHeightFor(double width, int buttons);
    static double buttonHeight(double width);
    static double buttonTitleFontSize(double width);
    static double merchantBandHeight(double width);

    explicit LSViewController(QObject* parent = nullptr);
    ~LSViewController() override;

    // The drawer of the latest home page (the process-wide slot).
    static FEPopupMenuController* sharedDrawer();

    // A title-bar button: 5 the drawer, 6 the product search, any other the village pages
    // (logged in "MyResidentialViewController", else the picker in its home-page mode).
    void navTabarTouchAction(QAbstractButton* sender);
    // Pushes the product search page.
    void chaButtonClick();
    // Observer of "SCROLLDISPLAY": reads the message list file again and gives the notice line the
    // new list, starting its rotation again when it has stopped and the list holds two or more.
    void ScrollDisplayUpdate(const Notification& notification);
    // The "忽略" button: drops the message shown from the list and writes the rest back.
    void deleteNitifiCenter();
    // A tap on the notice line showing item `index`: the list page of the item's kind.
    void chickNotificationView(int index);
    // An entry tile's action, by the tile's tag.
    void btnPressed(int tag);
    // Presents the login page.
    void gotoLogin();

    // The banner's adverts (the argument is not read).
    void getAdvertiseImageIsFirst(bool isFirst);
    // The recommended merchants (nothing without a selected village).
    void getImageWithArray();
    // "isLogin" again and, logged in, the cart count.
    void loadData();
    void getUserShopCarGoodsNum(const QString& userId, const QString& villageId);
    // At "ChangeCommunity" (at once for the village shown; for another as ShownFor asks: at once,
    // or as the page shows again): the cart count, the adverts and the merchants again.
    void reFreshData();
    // Pull-to-refresh: as reFreshData, the header ending 1.5 s later at the latest.
    void pullToRefresh();
    void homeEndRefreshing();
    // The navigation bar's look for the scroll view's offset.
    void applyScrollLook();

    bool isLogin() const { return m_isLogin; }
    // Set while a pan that began at the left edge goes to the drawer (the drawer clears it).
    bool isCanScroll() const { return property("isCanScroll").toBool(); }
    QList<QVariantMap> doorList() const { return m_doorList; }
    CycleNotificationView* nitifiCenterView() const { return m_nitifiCenterView; }
    FEPopupMenuController* drawer() const { return m_drawer; }
    PVCustomTitleView* customTitleView() const { return m_customTitleView; }
    ScrollView* baseScrollerView() const { return m_baseScrollerView; }
    BannerCarousel* adImageScrollView() const { return m_adImageScrollView; }
    QList<LSADImage> images() const { return m_images; }
    QList<QPointer<QLabel>> imageViews() const { return m_imageViews; }
    AutoShowView* pinPaiShowView() const { return m_pinPaiShowView; }
    QVariantList pinPaiArry() const { return m_pinPaiArry; }
    LS_Home_JuHuaSuanControllerViewController* juHuaSuanViewController() const {
        return m_juHuaSuanViewController;
    }
    QWidget* containerView() const { return m_containerView; }
    double buttonViewHeight() const { return m_buttonViewHeight; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollViewDidScroll(ScrollView* scrollView) override;

    void setUpContainerView();
    void setUpAdImageView();
    void setUpButtonViewWithArry();
    void nitifiCenterViewInit();
    void setUpNotificationViewWithHeigh(int height, const QVariantList& list);
    void changeNotificationHeight(int height);
    void adImageViewCongfig(const QList<LSADImage>& images);
    void showDefaultAd();
    // The banner as before its first answer: the placeholder picture, no advert to open.
    void showBannerWait();
    void showAdImages(int dots);
    void defaultBannerTapAction();
    void openAdvert(int index);
    void setUpPinPaiShowView();
    void removePinShowView();
    // The merchants' band gone, the flash-sale panel laid out under the ticker as it is.
    void dropPinShowView();
    void setUpJuHuaSuanWithView();
    void layoutContent();
    void appearAfterGuide();
    void installTitleBar();
    // The page's part of a logout and of a login (HomeTabDuties tells).
    void loggedOut();
    void loggedIn();
    void push(ViewController* page, bool hidesBottomBar = false);

    HomeTabDuties* m_duties = nullptr;
    bool m_isLogin = false;
    QPointer<FEPopupMenuController> m_drawer;
    QPointer<PVCustomTitleView> m_customTitleView;
    QList<QVariantMap> m_doorList;
    QPointer<ScrollView> m_baseScrollerView;
    QPointer<QWidget> m_containerView;
    QPointer<BannerCarousel> m_adImageScrollView;
    QPointer<QLabel> m_bannerPlaceholder;
    QList<QPointer<QLabel>> m_imageViews;
    QList<LSADImage> m_images;
    QPointer<QWidget> m_butotnView;
    double m_buttonViewHeight = 0;
    QPointer<CycleNotificationView> m_nitifiCenterView;
    int m_noticeHeight = 0;
    // The banner was given more than one message and rotates.
    bool m_isFlagNotiFicationMore = false;
    QPointer<AutoShowView> m_pinPaiShowView;
    QVariantList m_pinPaiArry;
    QPointer<LS_Home_JuHuaSuanControllerViewController> m_juHuaSuanViewController;
    QPointer<QWidget> m_juHuaSuanHost;
    double m_juHuaSuanHeight = 400;
};
