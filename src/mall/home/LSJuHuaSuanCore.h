#pragma once

#include "JuHuaSuanCountdown.h"
#include "PromotionCartAdd.h"
#include "mall/member/MallPageSupport.h"
#include "platform/ui/controls/TouchEvent.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "shell/LSBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class HttpTask;
class NavigationController;
struct FailedRequest;

// What the group-buy page and the home tab's panel do differently; everything else is the core's.
struct JuHuaSuanPolicy {
    // Loads show "请稍后..." whose cancel cancels the load, which then ends as a failed one (page);
    // the panel loads quietly and shows the busy indicator only for its reload button.
    bool busyOnLoad = true;
    // Each load pauses the countdown, and only a load that brings products resumes it (panel).
    bool timerRunsOnlyAfterGoodLoad = false;
    // An empty or missing group-buy list empties the group-buy lists (panel); the page keeps them.
    bool emptyGroupBuyClearsLists = false;
    // The load-failure view's height; the page's follows the screen (its height less 111).
    std::optional<double> failViewHeight;
    // The sliding line moves before the 8 pm strips are set (panel).
    bool lineMovesFirst = false;
    // Adding to the cart shows the busy indicator, "添加成功" and the re-login alert on 400 (panel).
    bool addShowsBusy = false;
    // The page's own parts: a table that scrolls, its 5-point footer and the bottom bar with the
    // cart button; the countdown stops when the page leaves its navigation stack.
    bool isPage = true;
};

// The group buy ("activities/goodGroup") and the 8 pm flash sale ("activities/eightPM", type
// "wbd") of the selected village, with their state buttons and sliding line, the 8 pm strips and
// clock, the product rows with their countdowns, buy now, add to cart with the flight and the row
// tap. A one-second timer counts the shown promotion down: from the reply's own "serviceTime",
// never the device clock. LSJuHuaSuanController (the mall page) and
// LS_Home_JuHuaSuanControllerViewController (the home tab's panel) are this core with their policy.
//
// A reply is read as the promotion it was asked for and dropped when another one is shown by the
// time it comes (the busy indicator is left to the shown one's reply). An add's cart count is read
// and written when its flight ends, so overlapping flights count each. At a change of village both
// empty their lists; the page reads the shown promotion of the village selected now (as it shows
// again, when covered), the panel with its home tab's reload.
//
// Object names for tests: "haoTuanBtn", "eightBtn", "headerView", "scrollerLable", "isEndView",
// "isNotEndView", "stateLabel", "hourLabel", "minLabel", "secondLabel", "tableView", "bottomView".
class LSJuHuaSuanCore : public LSBaseViewController,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public PromotionCartAdd::Host {
    Q_OBJECT
public:
    enum State : unsigned { kHaoTuan = 0, kEight = 1 };

    static inline const QString kTitle = QStringLiteral("团购特卖");
    static inline const QString kGoodGroupPath = QStringLiteral("activities/goodGroup");
    static inline const QString kEightPMPath = QStringLiteral("activities/eightPM");
    static inline const QString kEightType = QStringLiteral("wbd");
    static inline const QString& kBusy = MallPageSupport::kBusy;
    static inline const QString& kNetworkError = MallPageSupport::kNetworkError;
    static inline const QString& kNoData = MallPageSupport::kNothingFound;
    static inline const QString& kUpdating = MallPageSupport::kUpdating;
    static inline const QString& kAddFailed = PromotionCartAdd::kAddFailed;
    static inline const QString& kAdded = PromotionCartAdd::kAdded;
    static inline const QString kEndTime = QStringLiteral("结束时间");
    static inline const QString kOpenTime = QStringLiteral("开放时间");
    static inline const QString& kBegin = JuHuaSuanCountdown::kBegin;
    static inline const QString& kNotBegin = JuHuaSuanCountdown::kNotBegin;
    static inline const QString& kEnd = JuHuaSuanCountdown::kEnd;
    static constexpr int kBuyTag = 6000;
    static constexpr int kHaoTuanCartTag = 5000;
    static constexpr int kEightCartTag = 4000;
    static constexpr double kHeaderHeight = 45;
    static constexpr double kStripHeight = 40;
    static constexpr double kFailViewY = 47;
    static constexpr double kLineWidth = 75;
    static constexpr double kLineHeight = 2;
    static constexpr double kLineDuration = 0.5;
    static constexpr double kToastSeconds = PromotionCartAdd::kToastSeconds;
    static constexpr double kBottomBarHeight = 49;

    ~LSJuHuaSuanCore() override;

    // Every row: (screen width − 22) × 15/29 (held in single precision) + 75 points.
    static double rowHeight();
    // The time rule's (JuHuaSuanCountdown): a countdown entry {"state", "time"} from a reply's state
    // text and times.
    static QVariantMap countdownEntry(const QVariant& stateText, const QVariant& serviceTime,
                                      const QVariant& startTime, const QVariant& endTime);
    // The whole seconds of an entry's time (fraction dropped).
    static qint64 wholeSeconds(const QVariant& time);
    // The 8 pm clock's hour, minute and second texts for t seconds ("00" each at or below 0).
    static QStringList clockTexts(qint64 seconds);

    unsigned currentState() const { return m_currentState; }
    QAbstractButton* selectedBtn() const { return m_selectedBtn; }
    QTimer* timer() const { return m_timer; }
    QVariantList dataArrForHaoTuan() const { return m_dataArrForHaoTuan; }
    QVariantList dataArrForHaoTuanTimer() const { return m_dataArrForHaoTuanTimer; }
    QVariantList dataArrForEight() const { return m_dataArrForEight; }
    // Nothing before a load and after a failed one; empty once a running sale has ended.
    std::optional<QVariantMap> dataDicForEight() const { return m_dataDicForEight; }
    QVariantMap contentForEightBig() const { return m_contentForEightBig; }
    QVariant activitiesIdForEight() const { return m_activitiesIdForEight; }
    bool ifCanAddToShoppingCarForEight() const { return m_ifCanAddToShoppingCarForEight; }

    QPushButton* haoTuanBtn() const { return m_haoTuanBtn; }
    QPushButton* eightBtn() const { return m_eightBtn; }
    QWidget* headerView() const { return m_headerView; }
    TableView* tableView() const override { return m_tableView; }
    QWidget* isEndView() const { return m_isEndView; }
    QWidget* isNotEndView() const { return m_isNotEndView; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QLabel* hourLabel() const { return m_hourLabel; }
    QLabel* minLabel() const { return m_minLabel; }
    QLabel* secondLabel() const { return m_secondLabel; }
    LayoutConstraint* isNotEndVIewHeight() const { return m_isNotEndVIewHeight; }
    QLabel* scrollerLable() const { return m_scrollerLable; }
    // The page's bottom bar with its cart button (none on the panel).
    QWidget* bottomView() const { return m_bottomView; }

    // The load-failure view's button: the current promotion again.
    void reloadData(QAbstractButton* sender) override;
    void changeStateBtnClick(QAbstractButton* button);
    // Buy now of a group-buy row (tag 6000 + row): its order line to the order confirmation.
    void tuanGouToBuy(QAbstractButton* button);
    // The cart button of a row (tag 5000 + row group buy, 4000 + row 8 pm).
    void addCart(QAbstractButton* button, const TouchEvent& event);

    void handleTimer();
    void dealWithHaoTuanOnTimer();
    void dealWithEightOnTimer();
    // Loads the promotion shown; returns the request, for the wait the panel's reload shows.
    HttpTask* requestDataFormNet();
    // The reply to a load of the promotion `asked` (the page's own requests answer through it, and
    // so does the fuzz target of these replies).
    void handleReply(unsigned asked, const QVariant& reply, const FailedRequest& failure);
    void refreshView();
    void howToShowHearderView();
    void showTimeForEight();
    void setScrollerLableFrameWithBtn(QAbstractButton* button);
    void changeCurrentState(unsigned state);
    // The page's back button: the countdown ends and the page pops, animated.
    void popback();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    LSJuHuaSuanCore(bool juHuaSuanState, const JuHuaSuanPolicy& policy, QObject* parent);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The page whose navigation stack takes the pushes and which presents the login page.
    ViewController* hostPage() override = 0;
    // The 8 pm row's buy button.
    virtual void eightBuyAction(QAbstractButton* button) = 0;
    // Runs after every refresh (the panel reports its height here).
    virtual void refreshed() {}

    // Buy now of an 8 pm row (tag 6000 + row), with the sale's activity id.
    void buyEight(QAbstractButton* button);
    // false while logged in; otherwise presents the login page from the host page and says true.
    bool loginGate();
    // Stops the countdown for good.
    void stopTimer();
    const JuHuaSuanPolicy& policy() const { return m_policy; }

private:
    // What the cart add takes of the page.
    bool addShowsBusy() const override { return m_policy.addShowsBusy; }
    QWidget* toastView() override { return view(); }

    void buildUI();
    void layoutViews();
    void storeEight(const QVariantMap& info);
    void storeHaoTuan(const QVariantList& products);
    void emptyLists(unsigned state);
    void showFailView(int status, const QString& tips);
    void pushOrderLine(const QVariantMap& product, const QVariant& activitiesId);
    void checkStillOnStack(NavigationController* nav);
    QVariantList& currentList() { return m_currentState == kEight ? m_dataArrForEight : m_dataArrForHaoTuan; }
    void setSelectedLook(QAbstractButton* button, bool selected);

    JuHuaSuanPolicy m_policy;
    unsigned m_currentState = kHaoTuan;
    QPointer<QAbstractButton> m_selectedBtn;
    QPointer<QTimer> m_timer;
    QVariantList m_dataArrForHaoTuan;
    QVariantList m_dataArrForHaoTuanTimer;
    QVariantList m_dataArrForEight;
    std::optional<QVariantMap> m_dataDicForEight;
    QVariantMap m_contentForEightBig;
    QVariant m_activitiesIdForEight;
    bool m_ifCanAddToShoppingCarForEight = false;
    bool m_loadBusy = false; // a load shows the busy indicator, which its reply ends

    QPointer<QPushButton> m_haoTuanBtn;
    QPointer<QPushButton> m_eightBtn;
    QPointer<QWidget> m_headerView;
    QPointer<TableView> m_tableView;
    QPointer<QWidget> m_isEndView;
    QPointer<QWidget> m_isNotEndView;
    QPointer<QLabel> m_stateLabel;
    QPointer<QLabel> m_hourLabel;
    QPointer<QLabel> m_minLabel;
    QPointer<QLabel> m_secondLabel;
    QPointer<LayoutConstraint> m_isNotEndVIewHeight;
    QPointer<QLabel> m_scrollerLable;
    QPointer<QWidget> m_bottomView;
    QMetaObject::Connection m_stackWatch;
    QPointer<PromotionCartAdd> m_cartAdd;
};
