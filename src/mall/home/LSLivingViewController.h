#pragma once

#include "HouseGate.h"
#include "account/FEPopupMenuController.h"
#include "platform/ui/lists/ScrollView.h"
#include "shell/LSBaseViewController.h"
#include "shell/PVCustomTitleView.h"

#include <QPointer>
#include <QVariantList>

class QAbstractButton;
class QPushButton;
struct SceneName;

// The life-services tab's root page ("LSLivingViewController" of "Main"), one scrolling page under
// the village title bar:
// - the estate shortcuts: complaints ("PVComplaintViewController"), repairs ("RepairVC") and
//   opinion polls ("AdviceVC" of "MainStoryboard"), each behind the login (read each time the page
//   is about to be shown; logged out the login page) and a bound house ("请先绑定小区"); the life
//   payment page (a web page, no gate); the express entry, the estate office's phone list behind
//   the login check at the tap;
// - "品牌推荐": up to six recommended merchants of the selected village ("ci/merchant/merchant/
//   has/recommend"), two a row, a closed or resting merchant marked, each opening its merchant
//   page; "更多>>" the village's recommended merchants;
// - "分类推荐": up to eight recommended service categories ("ci/standard/service/category/
//   recommend"), four a row, each opening the life-service page on its category; "更多>>" that
//   page on no category.
// A panel without items has height 0. "ChangeCommunity" and pull-to-refresh reload both panels;
// the refresh ends 1.5 s after the pull. A failed merchant reply empties its panel, a failed
// category reply keeps its panel. The title bar opens the user-centre drawer (one for all pages
// of this class, sharedDrawer), which a drag from the left edge opens too, the product search and
// the village pages.
//
// Object names: "scrollerView", "compliantShortcut", "repairShortcut", "adviceShortcut",
// "lifePayShortcut", "kuaiDiShortcut", "pinPaiView", "feiLeiView", the panels' "panelTitle" and
// "moreButton", the brand tiles "pinPaiTile" with their "pinPaiBadge", the category tiles
// "feiLeiTile".
class LSLivingViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("生活服务");
    static inline const QString kBindFirst = HouseGate::kBindFirst;
    static inline const QString kCategoriesPath = QStringLiteral("ci/standard/service/category/recommend");
    static inline const QByteArray kImageAccept =
        QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8");
    static constexpr int kPinPaiTagBase = 3100;
    static constexpr int kFeiLeiTagBase = 1000;
    static constexpr int kMaxPinPai = 6;
    static constexpr int kMaxFeiLei = 8;
    static constexpr double kEndRefreshSeconds = 1.5;

    // Heights (points) of the panels for `count` items on a screen `width` wide; the category
    // tiles take the home tab's entry tiles' height and title size.
    static double pinPaiHeight(int count);
    static double feiLeiHeight(double width, int count);

    explicit LSLivingViewController(QObject* parent = nullptr);
    ~LSLivingViewController() override;

    // The drawer of the latest page of this class.
    static FEPopupMenuController* sharedDrawer();

    bool isLogin() const { return m_isLogin; }
    // Set while a pan that began at the left edge goes to the drawer (the drawer clears it).
    bool isCanScroll() const { return property("isCanScroll").toBool(); }
    FEPopupMenuController* drawer() const { return m_drawer; }
    // The title bar, made on first use; logged out its text is "请选择小区" again.
    PVCustomTitleView* customTitleView();
    ScrollView* scrollerView() const { return m_scrollerView; }
    QWidget* pinPaiView() const { return m_pinPaiView; }
    QWidget* feiLeiView() const { return m_feiLeiView; }
    QVariantList imageArr() const { return m_imageArr; }
    QVariantList tableArry() const { return m_tableArry; }

    // The shortcuts.
    void clickCompliant(QAbstractButton* sender = nullptr);
    void clickRepair(QAbstractButton* sender = nullptr);
    void clickAdvice(QAbstractButton* sender = nullptr);
    void clickLifePay(QAbstractButton* sender = nullptr);
    void clickKuaiDi(QAbstractButton* sender = nullptr);
    // The panels' "更多>>" and tiles (by the tile's tag).
    void clickPinPaiMore();
    void clickPinPaiBtn(int tag);
    void clickFeiLeiMore();
    void btnPressed(int tag);
    // A title-bar button: 5 the drawer, 6 the product search, any other the village pages.
    void navTabarTouchAction(QAbstractButton* sender);
    // Presents the login page ("LoginNavi" of "MainStoryboard").
    void gotoLogin();

    // Observer of "ChangeCommunity".
    void reFreshData();
    // The categories, then the merchants.
    void loadData();
    void getButtonWithArray();
    void getImageWithArray();
    void setUpPinPaiViewWithArry(const QVariantList& list);
    void setUpFeiLeiViewWithArry(const QVariantList& list);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pullToRefresh();
    void endRefreshing();
    // Pushes the estate page of "MainStoryboard" when the gate passes.
    void openEstatePage(const SceneName& scene);
    void push(ViewController* page);
    QPushButton* shortcut(const char* name, const QString& icon, const QString& title, int column);
    // A panel's white header strip with its title and "更多>>".
    QPushButton* addPanelHeader(QWidget* panel, const QString& title);
    void layoutContent();

    bool m_isLogin = false;
    QPointer<FEPopupMenuController> m_drawer;
    QPointer<PVCustomTitleView> m_customTitleView;
    QPointer<ScrollView> m_scrollerView;
    QPointer<QWidget> m_shortcutView;
    QPointer<QWidget> m_pinPaiView;
    QPointer<QWidget> m_feiLeiView;
    double m_pinPaiVIewHeight = 0;
    double m_feiLeiViewHeight = 0;
    QVariantList m_imageArr;
    QVariantList m_tableArry;
};
