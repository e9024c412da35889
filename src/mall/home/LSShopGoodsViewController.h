#pragma once

#include "LSADImage.h"
#include "MallHomeHost.h"
#include "account/FEPopupMenuController.h"
#include "mall/catalog/product/NLMainTableViewController.h"
#include "mall/catalog/product/ProductReturnPage.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "shell/PVCustomTitleView.h"
#include "ui/LSTapImageView.h"
#include "ui/LSTapView.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class MallAdverts;
class MallHomeRefresh;
class MallTemplateStack;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The mall tab's root page ("LSShopGoodsViewController" of "Main"), one outer scroll view
// ("scroller") for the selected village. Top to bottom: the fixed top (the advert banner, the
// search field, the entry buttons 12600 ... 12603 with the small category tile, and the four
// promotion tiles: group buy, recommended goods, top sellers, weekly new goods); then, in
// "tempContentView", the page templates of the mall channel (LSTemplateViewA ... E stacked with
// gaps of 13 points above "temp00" and 5 above the others) followed by the base page's strip and
// "guess you like" grid.
//
// It loads the adverts of the mall channel ("PVCS"), the templates and the suggested products
// ("products/recommendation", "interested") when it loads, on pull-down (the refresh ends 1.5 s
// later at the latest) and on "ChangeCommunity", the template stack height set to 0 first. The
// adverts fill the banner ("PVCS01", or the default banner), the try-your-luck link ("PVCS02"),
// the four promotion tiles ("PVCS09" to "PVCS12") and the small category tile ("PVCS03"); the
// banner's turning pauses while the page is off screen. Tiles and adverts open their
// targets through the mall's redirect rule (configAndPush, pushToCategory). The navigation bar
// fades into the accent colour as the page scrolls (fully at 32 points); its title bar shows the
// village, opens the user-centre drawer (a drag from the left edge too) and the search.
//
// The jobs are apart: MallTemplateStack builds the template stack, MallAdverts fills what the adverts
// show, MallHomeRefresh runs the loads and MallRedirect is the redirect rule; the methods below
// hand their work to them, and they reach the page through what it offers them (MallHomeHost).
//
// Object names for tests: "scroller", "adImageScrollView", "bannerPlaceholder", "searchField",
// "entryButton<tag>", "imageViewG1", "juHuaSuanView", "tuiJianView", "hotSellView",
// "weekProductView", "tempContentView", the banner's "advertPage<i>" and "defaultBanner".
class LSShopGoodsViewController final : public NLMainTableViewController,
                                        public MallHomeHost,
                                        public ProductReturnPage {
    Q_OBJECT
    // Set while a pan that began at the left edge goes to the drawer (UserCenterHost, the drawer).
    Q_PROPERTY(bool isCanScroll READ isCanScroll WRITE setIsCanScroll)
public:
    static inline const QString kTitle = QStringLiteral("商城");
    static inline const QString kRecommendationPath = QStringLiteral("products/recommendation");
    static constexpr int kCategoriesTag = 12600;
    static constexpr int kGroupBuyTag = 12601;
    static constexpr int kEightPmTag = 12602;
    static constexpr int kTryTag = 12603;
    static constexpr double kCategoriesPause = 0.1;
    // The gap above a template of the number, or nothing for a number that has no view.
    static std::optional<int> gapAbove(const QString& templateNum);

    explicit LSShopGoodsViewController(QObject* parent = nullptr);
    ~LSShopGoodsViewController() override;

    // The redirect rule for a template tile and for an advert record.
    void configAndPush(const QVariantMap& tile) override;
    void pushToCategory(const LSADImage& record) override;
    // The product list ("Second" of "Main") titled `title`, for the mall state's product type.
    void pushToShopList(const QString& title);

    // The entry buttons' action, by the sender's tag.
    void btnClickAction(QAbstractButton* sender);
    void clickJuHuaSuan();
    void tuijianAcion();
    void hotSellAction();
    void weekProdcut();
    // The search field's gate: pushes the search page and never lets the field edit.
    bool textFieldShouldBeginEditing(QLineEdit* textField);

    // The three loads again, the stack height first set to 0.
    void reFreshData();
    void getNeedData();
    void getTemplateDatas();
    void homeEndRefreshing() override;
    void configOtherViews(const QList<LSADImage>& records);

    // The adverts of the mall channel (the argument is not read) and what they fill.
    void getAdvertiseImageIsFirst(bool isFirst);
    void adImageViewCongfig(const QList<LSADImage>& records, bool isUserCache);
    void showDefaultAd();
    void showAdImages(const QList<LSADImage>& records, bool isRefresh);
    void configAdViews(const QList<LSADImage>& records);
    void defaultBannerTapAction();
    // The try-your-luck link in the advert web page, when there is one.
    void clickChangeUrl();
    void getViewFromTemplate(const LSADImage& record);
    void removeTempView();
    // The navigation bar's look for the scroller's offset.
    void applyScrollLook();

    NLMainTableViewController* homePage() override { return this; }
    ScrollView* scroller() const override { return m_scroller; }
    QWidget* tempContentView() const { return m_tempContentView; }
    BannerCarousel* adImageScrollView() const { return m_adImageScrollView; }
    LSTapImageView* imageViewG1() const { return m_imageViewG1; }
    // The tile pictures: group buy, recommended goods, top sellers, weekly new goods.
    QList<QLabel*> tileImages() const;
    QList<LSADImage> adverts() const;
    QList<LSADImage> bannerRecords() const;
    FEPopupMenuController* drawer() const { return m_drawer; }
    PVCustomTitleView* customTitleView() const { return m_customTitleView; }
    bool isCanScroll() const { return m_isCanScroll; }
    void setIsCanScroll(bool on) { m_isCanScroll = on; }
    // The try-your-luck link and its title (set by the adverts).
    QString tryUrl() const;
    QString tryTitle() const;
    // The template views in the container, top to bottom.
    QList<QWidget*> templateViews() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void makeScene();
    QWidget* makeTopView();
    QWidget* makeTopView2();
    LSTapView* makeTile(QWidget* parent, const char* name, const QString& title, const QString& subtitle,
                        const QColor& color, const QString& placeholder, QPointer<QLabel>* image);
    void decorateTiles();
    void layoutScene();
    void showTypeBtn();
    void navTabarTouchAction(QAbstractButton* sender);
    void push(ViewController* page, bool hidesBottomBar = false);

    QPointer<ScrollView> m_scroller;
    QPointer<QWidget> m_topView;
    QPointer<QWidget> m_topView2;
    QPointer<BannerCarousel> m_adImageScrollView;
    QPointer<LayoutConstraint> m_adImageScrollViewHeight;
    QPointer<QLineEdit> m_searchField;
    QPointer<LSTapImageView> m_imageViewG1;
    QPointer<QLabel> m_imageView0;
    QPointer<QLabel> m_tuijianImgView;
    QPointer<QLabel> m_hotSellImgView;
    QPointer<QLabel> m_weekProImgView;
    QPointer<LSTapView> m_juHuaSuanView;
    QPointer<LSTapView> m_tuiJianView;
    QPointer<LSTapView> m_hotSellView;
    QPointer<LSTapView> m_weekProductView;
    QPointer<QWidget> m_tempContentView;
    QPointer<LayoutConstraint> m_contentSIzeHeight;
    QList<QPointer<QPushButton>> m_entryButtons;
    QPointer<FEPopupMenuController> m_drawer;
    QPointer<PVCustomTitleView> m_customTitleView;
    bool m_isCanScroll = false;
    // The page's jobs apart: its template stack, its adverts, its loads.
    QPointer<MallTemplateStack> m_templates;
    QPointer<MallAdverts> m_adverts;
    QPointer<MallHomeRefresh> m_refresh;
};
