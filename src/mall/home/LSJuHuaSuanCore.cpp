/*
 * Shows two promotions in one table, a group buy and an 8 pm sale, and counts their times down.
 * m_currentState decides which promotion's data the rows, strips and ticks use. Choosing a button
 * sets it and sends a request; handleReply stores the products with their countdown entries, and
 * refreshView redraws strips and table from them. A one-second timer then lowers the stored times.
 * Row buttons carry their row in a tag, from which the buy and cart handlers find the product
 * again. The policy decides between a full page and a panel inside another page.
 */
#include "LSJuHuaSuanCore.h"

#include "JuHuaSuanCountdown.h"
#include "PagePush.h"
#include "PromotionCartAdd.h"
#include "PromotionProductLine.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/promotions/LSHaoTuanCell.h"
#include "mall/catalog/promotions/LSWanEightCell.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/BasePageSupport.h"
#include "store/UserDefaultsKeys.h"
#include "ui/PopCancel.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <cmath>

namespace {
// These are references to the countdown's own keys, so the entries it builds are read here with
// the very strings it uses.
const QString& kState = JuHuaSuanCountdown::kState;
const QString& kTime = JuHuaSuanCountdown::kTime;
const QString& kHasBegun = JuHuaSuanCountdown::kHasBegun;
const QString kProductState = QStringLiteral("activitiesProductState");
const QString kActivitiesId = QStringLiteral("activitiesId");
const QColor& kAccent = MallPageSupport::kAccent;
// Comes to rgb(47, 32, 27) in whole numbers, the same colour clockBox fills its boxes with.
const QColor kPlainTitle = QColor::fromRgbF(0.184f, 0.125f, 0.106f);
// 15/29 as the layout held it, in single precision.
constexpr double kRowFactor = 0.517241358757019;

QLabel* clockBox(QWidget* parent, const QString& name) {
    auto* box = new QLabel(QStringLiteral("00"), parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    QFont font = Font::systemFontOfSize(13);
    font.setBold(true);
    box->setFont(font);
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(QStringLiteral("background: rgb(47, 32, 27); color: white; border-radius: 3px;"));
    return box;
}
} // namespace

// The starting promotion is only noted here; viewDidLoad turns it into a choice of the matching
// button, and that sends the first request.
LSJuHuaSuanCore::LSJuHuaSuanCore(bool juHuaSuanState, const JuHuaSuanPolicy& policy, QObject* parent)
    : LSBaseViewController(parent)
    , m_policy(policy)
    , m_currentState(juHuaSuanState ? kEight : kHaoTuan)
    , m_cartAdd(new PromotionCartAdd(this, this)) {}

// The ticks end first, then the table is detached, so that neither can call into a controller that
// is being destroyed.
LSJuHuaSuanCore::~LSJuHuaSuanCore() {
    stopTimer();
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// --- the time rule and the clock ---

double LSJuHuaSuanCore::rowHeight() {
    // Only the width less 22 points scales; 75 points are fixed. A screen 375 wide gives 353 *
    // 0.5172 + 75, about 257.6.
    return (Screen::width() - 22) * kRowFactor + 75;
}

QVariantMap LSJuHuaSuanCore::countdownEntry(const QVariant& stateText, const QVariant& serviceTime,
                                            const QVariant& startTime, const QVariant& endTime) {
    return JuHuaSuanCountdown::entryFor(stateText, serviceTime, startTime, endTime);
}

qint64 LSJuHuaSuanCore::wholeSeconds(const QVariant& time) {
    return JuHuaSuanCountdown::wholeSeconds(time);
}

// showTimeForEight reads the result by position as hours, minutes and seconds, so it must hold at
// least three texts in that order.
QStringList LSJuHuaSuanCore::clockTexts(qint64 t) {
    return JuHuaSuanCountdown::clockTexts(t);
}

// --- the view ---

void LSJuHuaSuanCore::loadView() {
    LSBaseViewController::loadView();
    QWidget* root = view();
    const int width = Screen::width();

    m_headerView = new QWidget(root);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setAttribute(Qt::WA_StyledBackground, true);
    m_headerView->setStyleSheet(QStringLiteral("#headerView { background: white; }"));
    const auto stateButton = [this](const QString& name, const QString& title) {
        auto* button = new QPushButton(title, m_headerView);
        button->setObjectName(name);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(15));
        setSelectedLook(button, false);
        return button;
    };
    m_haoTuanBtn = stateButton(QStringLiteral("haoTuanBtn"), QStringLiteral("团购"));
    m_eightBtn = stateButton(QStringLiteral("eightBtn"), QStringLiteral("晚8点抢购"));

    // Each change of the constant lays the views out again, which is how howToShowHearderView
    // opens and closes the strip without calling layoutViews itself. The strips and the table must
    // exist before the constant first changes, because layoutViews uses them unchecked.
    m_isNotEndVIewHeight = new LayoutConstraint(0, this);
    connect(m_isNotEndVIewHeight, &LayoutConstraint::constantChanged, this, [this] { layoutViews(); });

    m_isEndView = new QWidget(root);
    m_isEndView->setObjectName(QStringLiteral("isEndView"));
    m_isEndView->setAttribute(Qt::WA_StyledBackground, true);
    m_isEndView->setStyleSheet(QStringLiteral("#isEndView { background: white; }"));
    auto* ended = new QLabel(QStringLiteral("本场抢购已结束，明晚8点再来吧"), m_isEndView);
    ended->setObjectName(QStringLiteral("isEndLabel"));
    ended->setAlignment(Qt::AlignCenter);
    ended->setFont(Font::systemFontOfSize(14));
    ended->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    ended->setGeometry(0, 0, width, int(kStripHeight));
    m_isEndView->hide();

    m_isNotEndView = new QWidget(root);
    m_isNotEndView->setObjectName(QStringLiteral("isNotEndView"));
    m_isNotEndView->setAttribute(Qt::WA_StyledBackground, true);
    m_isNotEndView->setStyleSheet(QStringLiteral("#isNotEndView { background: white; }"));
    m_stateLabel = new QLabel(m_isNotEndView);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setFont(Font::systemFontOfSize(14));
    m_stateLabel->setGeometry(15, 0, 70, int(kStripHeight));
    m_hourLabel = clockBox(m_isNotEndView, QStringLiteral("hourLabel"));
    m_minLabel = clockBox(m_isNotEndView, QStringLiteral("minLabel"));
    m_secondLabel = clockBox(m_isNotEndView, QStringLiteral("secondLabel"));
    int x = 88;
    // Boxes are 30 wide with a colon of 10 after them, hence the step of 40: boxes stand at 88,
    // 128 and 168, colons at 118 and 158. The last box gets no colon.
    for (QLabel* box : {m_hourLabel.data(), m_minLabel.data(), m_secondLabel.data()}) {
        box->setGeometry(x, 8, 30, 24);
        if (box != m_secondLabel) {
            auto* colon = new QLabel(QStringLiteral(":"), m_isNotEndView);
            colon->setAlignment(Qt::AlignCenter);
            colon->setGeometry(x + 30, 8, 10, 24);
        }
        x += 40;
    }
    m_isNotEndView->hide();

    m_tableView = new TableView(root);
    m_tableView->setObjectName(QStringLiteral("tableView"));

    // In the panel m_bottomView stays null, and layoutViews takes that as a bar of height 0.
    if (m_policy.isPage) {
        m_bottomView = new QWidget(root);
        m_bottomView->setObjectName(QStringLiteral("bottomView"));
        auto* cart = new LSCartButton(m_bottomView);
        cart->setObjectName(QStringLiteral("cartButton"));
        cart->setGeometry(width - 56, 4, 41, 41);
        cart->setIcon(QIcon(Image::named(QStringLiteral("mall_addCart"))));
        cart->setIconSize(QSize(32, 32));
        cart->setFlat(true);
        cart->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    }
    // Installed last, because a resize leads straight to layoutViews, which needs the strips and
    // the table to be there.
    root->installEventFilter(this);
}

bool LSJuHuaSuanCore::eventFilter(QObject* watched, QEvent* event) {
    // viewIfLoaded() keeps the filter from creating a view just to compare with it. The event
    // still goes on to the base class, so the resize is not swallowed.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutViews();
    return LSBaseViewController::eventFilter(watched, event);
}

// Our own layout: the strip of state buttons, the 8 pm strips below it (their height constraint:
// 0 or 40, then 2 points of space), the table, and on the page the bottom bar.
void LSJuHuaSuanCore::layoutViews() {
    QWidget* root = viewIfLoaded();
    if (!root || !m_headerView) return;
    const int width = root->width();
    const int header = int(kHeaderHeight);
    m_headerView->setGeometry(0, 0, width, header);
    m_haoTuanBtn->setGeometry(0, 0, width / 2, header);
    // The second button takes what the integer division leaves over: a width of 375 splits into
    // 187 and 188, with no gap at the right edge.
    m_eightBtn->setGeometry(width / 2, 0, width - width / 2, header);
    if (m_scrollerLable) {
        // Before the first choice there is no selected button, so the starting state tells which
        // one the line belongs under.
        QAbstractButton* under = m_selectedBtn              ? m_selectedBtn.data()
                                 : m_currentState == kEight ? static_cast<QAbstractButton*>(m_eightBtn)
                                                            : m_haoTuanBtn;
        m_scrollerLable->setGeometry(under->geometry().center().x() - int(kLineWidth) / 2,
                                     header - int(kLineHeight), int(kLineWidth), int(kLineHeight));
    }
    const int strip = int(m_isNotEndVIewHeight->constant());
    m_isEndView->setGeometry(0, header, width, strip);
    m_isNotEndView->setGeometry(0, header, width, strip);
    // The gap of 2 comes and goes with the strip: with a strip of 40 the table starts 42 below the
    // header, without one directly under it.
    const int top = header + (strip > 0 ? strip + 2 : 0);
    const int bottom = m_bottomView ? int(kBottomBarHeight) : 0;
    // A view lower than the header, strip and bar together would give a negative height; the table
    // gets 0 instead.
    m_tableView->setGeometry(0, top, width, qMax(0, root->height() - top - bottom));
    if (m_bottomView) {
        m_bottomView->setGeometry(0, root->height() - bottom, width, bottom);
        m_bottomView->raise();
    }
}

void LSJuHuaSuanCore::setSelectedLook(QAbstractButton* button, bool selected) {
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg((selected ? kAccent : kPlainTitle).name()));
}

void LSJuHuaSuanCore::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    // The countdown: every second, the first tick at once.
    m_timer = Timer::scheduledTimer(1.0, true, this, [this] { handleTimer(); });
    Timer::resumeTimer(m_timer);
    buildUI();

    // The line is made after loadView, so layoutViews has to check for it. It needs an explicit
    // show(), since Qt keeps a child hidden when it is added to a parent already on screen.
    m_scrollerLable = new QLabel(m_headerView);
    m_scrollerLable->setObjectName(QStringLiteral("scrollerLable"));
    m_scrollerLable->setAttribute(Qt::WA_StyledBackground, true);
    Animation::setBackgroundColor(m_scrollerLable, kAccent);
    m_scrollerLable->show();
    // Gives the line its first place, so that the animation for the first choice has a frame to
    // start from.
    layoutViews();

    // Each identifier is tied to one cell class here. cellForRowAtIndexPath relies on that when it
    // uses static_cast on a dequeued cell, so a changed factory needs the cast changed with it.
    m_tableView->registerCellFactory(QLatin1String(LSHaoTuanCell::kReuseIdentifier), [] {
        return Nib::load<LSHaoTuanCell>(QLatin1String(LSHaoTuanCell::kNibName));
    });
    m_tableView->registerCellFactory(QLatin1String(LSWanEightCell::kReuseIdentifier), [] {
        return Nib::load<LSWanEightCell>(QLatin1String(LSWanEightCell::kNibName));
    });
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setAttribute(Qt::WA_StyledBackground, true);
    m_tableView->setStyleSheet(QStringLiteral("#tableView { background: transparent; }"));
    if (m_policy.isPage) {
        auto* footer = new QWidget;
        footer->resize(Screen::width(), 5);
        m_tableView->setTableFooterView(footer);
        m_bottomView->setAttribute(Qt::WA_StyledBackground, true);
        m_bottomView->setStyleSheet(QStringLiteral("#bottomView { background: rgba(255, 255, 255, 0.7); }"));
    } else {
        // The panel's table does not scroll by itself, so its rows can be seen only as far as the
        // height of the panel's view reaches.
        m_tableView->setScrollEnabled(false);
    }
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    connect(m_haoTuanBtn, &QPushButton::clicked, this, [this] { changeStateBtnClick(m_haoTuanBtn); });
    connect(m_eightBtn, &QPushButton::clicked, this, [this] { changeStateBtnClick(m_eightBtn); });
    // The first choice takes the same path as a tap. It passes the check for a repeated choice
    // because m_selectedBtn is still null, and it comes after the timer, line and data source are
    // set up, as the steps it starts use them.
    changeStateBtnClick(m_currentState == kEight ? m_eightBtn : m_haoTuanBtn);
    // The lists are the selected village's: under another village none of its products stays (buy
    // now and the cart would take them); the page reads the shown promotion of the village chosen
    // now, the panel with its home tab's reload.
    std::function<void()> ask;
    if (m_policy.isPage) ask = [this] { requestDataFormNet(); };
    new ShownFor(
        this, ShownFor::Scope::VillageOnly,
        [this] {
            // Both promotions are emptied, not just the shown one: the hidden one's old products
            // would otherwise be back in use as soon as its button is chosen, before the new reply
            // arrives.
            emptyLists(kHaoTuan);
            emptyLists(kEight);
            refreshView();
            if (LoadFailView* fail = loadFaildView()) fail->hide();
        },
        std::move(ask));
}

void LSJuHuaSuanCore::buildUI() {
    if (!m_policy.isPage) return; // the panel has no navigation bar of its own
    // The mall pages' back button (its whole 44-point area takes the tap); the page ends its
    // countdown as it goes.
    QPointer<LSJuHuaSuanCore> self(this);
    PopCancel::initPopToViewcontroller(this, false, [self] {
        if (self) self->popback();
    });
}

// The timer is stopped before the pop; when the pop then reaches checkStillOnStack, its own
// stopTimer finds nothing left to do.
void LSJuHuaSuanCore::popback() {
    stopTimer();
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Can be called more than once: the back button, the stack watch and the destructor each get here,
// and a null m_timer makes later calls return at once. deleteLater keeps the timer object alive
// until control is back in the event loop, so it can also be stopped from within its own tick.
void LSJuHuaSuanCore::stopTimer() {
    if (!m_timer) return;
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
}

void LSJuHuaSuanCore::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    NavigationController* nav = navigationController();
    // This runs again whenever the page comes back from one pushed above it, and the m_stackWatch
    // test keeps it to one connection. The panel is left out, because the watch asks whether this
    // controller itself is in the stack.
    if (!m_policy.isPage || !nav || m_stackWatch) return;
    // Whichever way the page leaves its stack (back button, swipe back, a pop past it), its
    // countdown ends there.
    QPointer<NavigationController> watched(nav);
    m_stackWatch = connect(nav, &NavigationController::stackChanged, this,
                           [this, watched] { checkStillOnStack(watched); });
}

void LSJuHuaSuanCore::checkStillOnStack(NavigationController* nav) {
    // A page merely covered by another is still in the stack and keeps counting. A navigation
    // controller that is gone counts as having left.
    if (nav && nav->viewControllers().contains(this)) return;
    stopTimer();
    // The watch is dropped and cleared, so a later viewWillAppear can connect to the stack the
    // page is then on.
    disconnect(m_stackWatch);
    m_stackWatch = {};
}

// --- choosing a promotion ---

void LSJuHuaSuanCore::changeStateBtnClick(QAbstractButton* button) {
    // Tapping the promotion already shown sends no new request.
    if (!button || button == m_selectedBtn) return;
    if (m_policy.lineMovesFirst) {
        setScrollerLableFrameWithBtn(button);
        howToShowHearderView();
    } else {
        // The strips follow the promotion still in force; the new one sets them once it is read.
        howToShowHearderView();
        // m_selectedBtn is still the old button here, so any relayout caused by the strips leaves
        // the line under the old button, and the animation starts from there.
        setScrollerLableFrameWithBtn(button);
    }
    if (m_selectedBtn) setSelectedLook(m_selectedBtn, false);
    setSelectedLook(button, true);
    m_selectedBtn = button;
    changeCurrentState(button == m_haoTuanBtn ? kHaoTuan : kEight);
}

void LSJuHuaSuanCore::setScrollerLableFrameWithBtn(QAbstractButton* button) {
    if (!m_scrollerLable || !button) return;
    // This must be the same rectangle layoutViews works out, or the line would jump at the next
    // resize.
    const QRect to(button->geometry().center().x() - int(kLineWidth) / 2,
                   m_headerView->height() - int(kLineHeight), int(kLineWidth), int(kLineHeight));
    Animation::animate(kLineDuration, {Animation::frame(m_scrollerLable, to)});
}

// The state has to be set before the request goes out, since requestDataFormNet reads from it
// which promotion to ask for.
void LSJuHuaSuanCore::changeCurrentState(unsigned state) {
    m_currentState = state;
    setTitle(kTitle);
    requestDataFormNet();
}

// --- loading ---

void LSJuHuaSuanCore::reloadData(QAbstractButton*) {
    HttpTask* request = requestDataFormNet();
    if (!m_policy.busyOnLoad) {
        // The panel's reload button shows the busy indicator its quiet loads do not.
        ProgressHUD::showWaitFor({request}, kBusy);
        // Tells handleReply that there is an indicator to take down; without it the reply would
        // leave the indicator alone, as it does for a quiet load.
        m_loadBusy = true;
    }
}

HttpTask* LSJuHuaSuanCore::requestDataFormNet() {
    // Kept by value for the reply, as the user may choose the other promotion while the request is
    // under way.
    const unsigned asked = m_currentState;
    QVariantMap fields = IdentityFields::mallVillageNow();
    if (asked == kEight) fields.insert(QStringLiteral("activitiesType"), kEightType);
    // Under this policy the countdown stands still while a load is out. Only the good end of
    // handleReply resumes it; after a failure, an empty list or unreadable data it stays paused
    // until a later load succeeds.
    if (m_policy.timerRunsOnlyAfterGoodLoad && m_timer) Timer::pauseTimer(m_timer);
    QPointer<LSJuHuaSuanCore> self(this);
    HttpTask* request = MallRequest::send(AppHTTPClient::sharePravo(), QStringLiteral("POST"),
                                          asked == kEight ? kEightPMPath : kGoodGroupPath, fields,
                                          [self, asked](const QVariant& reply, const FailedRequest& failure) {
                                              if (self) self->handleReply(asked, reply, failure);
                                          });
    // A cancelled load ends as a failed one does: the lists and the failure view shown again.
    if (m_policy.busyOnLoad) {
        ProgressHUD::showWaitFor({request}, kBusy);
        m_loadBusy = true;
    }
    return request;
}

// The checks go from the outside in: failed request, reply code, shape of the data, empty list. If
// the group buy was asked and the 8 pm sale chosen meanwhile, the reply is dropped before it
// touches the busy indicator, which by then stands for the newer request.
void LSJuHuaSuanCore::handleReply(unsigned asked, const QVariant& reply, const FailedRequest& failure) {
    // Read as the promotion it was asked for; once another one is shown it has nothing to say.
    if (asked != m_currentState) return;
    // Only a busy indicator of a load goes: a quiet load leaves the host's messages alone.
    if (m_loadBusy) ProgressHUD::dismiss(this);
    m_loadBusy = false;
    if (failure.isFailure()) {
        emptyLists(asked);
        refreshView();
        showFailView(1, kNetworkError);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        emptyLists(asked);
        refreshView();
        showFailView(0, kNoData);
        return;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    // Data that is not a map only brings a message: the stored lists and the rows stay as they
    // were, and no failure view is put up.
    if (!MallPageSupport::isMap(data)) {
        StatusMessage::show(kUpdating);
        return;
    }
    const QVariant list =
        data.toMap().value(asked == kEight ? QStringLiteral("productAcitvitiesInfoList")
                                           : QStringLiteral("activitiesCommodityResultList"));
    if (!MallPageSupport::isList(list) || list.toList().isEmpty()) {
        // An empty 8 pm list always clears the old products. For the group buy the policy decides,
        // and without clearing, the old products stay stored while the failure view is shown.
        if (asked == kEight || m_policy.emptyGroupBuyClearsLists) {
            emptyLists(asked);
            refreshView();
        }
        showFailView(0, kNoData);
        return;
    }
    // The failure view may not exist yet, hence the check.
    if (LoadFailView* fail = loadFaildView()) fail->hide();
    // The list is known to be non-empty here, so its first entry can be taken. The 8 pm sale uses
    // that entry alone; the group buy keeps the whole list.
    if (asked == kEight)
        storeEight(list.toList().constFirst().toMap());
    else
        storeHaoTuan(list.toList());
    refreshView();
    if (m_policy.timerRunsOnlyAfterGoodLoad && m_timer) Timer::resumeTimer(m_timer);
}

void LSJuHuaSuanCore::storeEight(const QVariantMap& info) {
    // The whole activity is kept as well as its countdown entry, because dealWithEightOnTimer
    // needs the start and end times again when the sale begins.
    const QVariantMap activity = info.value(QStringLiteral("productActivities")).toMap();
    m_contentForEightBig = activity;
    // Only the exact text "Y" allows the cart; a missing field or another value does not.
    m_ifCanAddToShoppingCarForEight =
        Foundation::textOf(activity.value(QStringLiteral("ifAddShoppingCart"))) == QLatin1String("Y");
    // One id serves all products of the 8 pm sale, whereas the buy and cart handlers take a group
    // buy's id from the product itself.
    m_activitiesIdForEight = activity.value(kActivitiesId);
    m_dataDicForEight = countdownEntry(activity.value(QStringLiteral("activitiesState")),
                                       activity.value(QStringLiteral("serviceTime")),
                                       activity.value(QStringLiteral("activitiesStartTime")),
                                       activity.value(QStringLiteral("activitiesEndTime")));
    m_dataArrForEight = Values::list(info, "productActivitiesCommodityList");
}

void LSJuHuaSuanCore::storeHaoTuan(const QVariantList& products) {
    m_dataArrForHaoTuan = products;
    // This list runs parallel to the products, one entry for each in the same order, so a row
    // number fits both. It is cleared first, or a second load would append its entries behind the
    // old ones.
    m_dataArrForHaoTuanTimer.clear();
    for (const QVariant& each : products) {
        const QVariantMap product = each.toMap();
        m_dataArrForHaoTuanTimer << countdownEntry(product.value(kProductState),
                                                   product.value(QStringLiteral("serviceTime")),
                                                   product.value(QStringLiteral("productStartTime")),
                                                   product.value(QStringLiteral("productEndTime")));
    }
}

// Drops the stored data without redrawing anything, so callers follow it with refreshView().
// Resetting the 8 pm entry also stops its ticks, as dealWithEightOnTimer returns when there is
// none.
void LSJuHuaSuanCore::emptyLists(unsigned state) {
    if (state == kEight) {
        m_dataDicForEight.reset();
        m_dataArrForEight.clear();
    } else {
        m_dataArrForHaoTuan.clear();
        m_dataArrForHaoTuanTimer.clear();
    }
}

void LSJuHuaSuanCore::showFailView(int status, const QString& tips) {
    // Without a height from the policy, a screen 667 high gives a view of 556.
    const double height = m_policy.failViewHeight.value_or(Screen::height() - 111);
    addloadfaildViewWithYPoint(kFailViewY, Screen::width(), height, status, tips);
}

// --- ticks ---

void LSJuHuaSuanCore::handleTimer() {
    // Only the shown promotion is counted down. The hidden one may fall behind, which does no harm
    // because choosing it sends a new request.
    if (m_currentState == kEight)
        dealWithEightOnTimer();
    else
        dealWithHaoTuanOnTimer();
}

void LSJuHuaSuanCore::dealWithHaoTuanOnTimer() {
    // The entries hold the time and the labels only show it, so the whole list is counted down,
    // not just the rows on screen; a row scrolled in later reads its time from its entry.
    JuHuaSuanCountdown::countDown(m_dataArrForHaoTuanTimer);
    if (m_tableView) {
        for (TableViewCell* cell : m_tableView->visibleCells()) {
            auto* row = qobject_cast<LSHaoTuanCell*>(cell);
            const int index = m_tableView->indexPathForCell(cell).row;
            // A cell of the other kind, or one without an entry, means the cells on screen do not
            // match the list at this moment. The whole tick then ends, settling included, with the
            // entries already counted down.
            if (!row || index < 0 || index >= m_dataArrForHaoTuanTimer.size()) return;
            row->setCountViewWithCount(wholeSeconds(m_dataArrForHaoTuanTimer.at(index).toMap().value(kTime)));
        }
    }
    // Both lists are handed over together because they match by index. The table is reloaded only
    // when something changed; on other ticks setting the labels of the visible rows is enough.
    const bool changed = JuHuaSuanCountdown::settleGroupBuy(m_dataArrForHaoTuan, m_dataArrForHaoTuanTimer);
    if (!changed) return;
    refreshView();
    if (m_dataArrForHaoTuan.isEmpty()) showFailView(0, kNoData);
}

void LSJuHuaSuanCore::dealWithEightOnTimer() {
    // With no sale stored, or one already over, there is nothing to count.
    if (!m_dataDicForEight || m_dataDicForEight->value(kState).toString() == kEnd) return;
    // The lowered time is stored and shown before the state is looked at: an entry at 2 becomes 1
    // and the tick ends, an entry at 1 becomes 0 and goes on to the change of state below.
    const qint64 time = wholeSeconds(m_dataDicForEight->value(kTime)) - 1;
    m_dataDicForEight->insert(kTime, time);
    showTimeForEight();
    if (time > 0) return;
    const QString state = m_dataDicForEight->value(kState).toString();
    // At zero a running sale is over: its products go, which also hides the strip, and the failure
    // view takes their place. A sale that had not begun turns into a running one, timed from the
    // kept start and end without a new request.
    if (state == kBegin) {
        m_dataArrForEight.clear();
        m_dataDicForEight = QVariantMap();
        refreshView();
        showFailView(0, kNoData);
    } else if (state == kNotBegin) {
        *m_dataDicForEight =
            JuHuaSuanCountdown::runningFor(m_contentForEightBig.value(QStringLiteral("activitiesStartTime")),
                                           m_contentForEightBig.value(QStringLiteral("activitiesEndTime")));
        // The kept activity is moved on as well, so that it agrees with the new countdown entry.
        m_contentForEightBig.insert(QStringLiteral("activitiesState"), kHasBegun);
        // The rows need a reload too, because each was given the sale's state when it was filled.
        refreshView();
    }
}

// --- the strips and the clock ---

void LSJuHuaSuanCore::refreshView() {
    // The strips come first, since their height decides the table's frame; refreshed() comes last,
    // when the strips are set and the reload has been asked for.
    howToShowHearderView();
    if (m_tableView) m_tableView->reloadData();
    refreshed();
}

void LSJuHuaSuanCore::howToShowHearderView() {
    // Nothing can be shown or hidden before loadView has built the strips.
    if (!m_isEndView) return;
    const bool eight = m_currentState == kEight;
    m_isEndView->setVisible(eight);
    m_isNotEndView->setVisible(eight);
    // The strip starts closed each time, and only a sale with products opens it again below. A
    // return before that point therefore leaves no empty gap above the table.
    m_isNotEndVIewHeight->setConstant(0);
    if (!eight) return;
    // Without products or a countdown entry neither strip is shown, not even the one for an ended
    // sale.
    if (m_dataArrForEight.isEmpty() || !m_dataDicForEight) {
        m_isEndView->hide();
        m_isNotEndView->hide();
        return;
    }
    m_isNotEndVIewHeight->setConstant(kStripHeight);
    const QString state = m_dataDicForEight->value(kState).toString();
    if (state == kEnd) {
        m_isEndView->show();
        m_isNotEndView->hide();
        return;
    }
    m_isEndView->hide();
    m_isNotEndView->show();
    // Any state that is neither ended nor running is shown as not yet begun, the same reading
    // cellForRowAtIndexPath uses for the rows.
    const bool running = state == kBegin;
    m_stateLabel->setText(running ? kEndTime : kOpenTime);
    m_stateLabel->setStyleSheet(running ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    showTimeForEight();
}

void LSJuHuaSuanCore::showTimeForEight() {
    if (!m_hourLabel) return;
    // With no entry stored, the clock is given 0 seconds.
    const QStringList texts =
        clockTexts(m_dataDicForEight ? wholeSeconds(m_dataDicForEight->value(kTime)) : 0);
    m_hourLabel->setText(texts.at(0));
    m_minLabel->setText(texts.at(1));
    m_secondLabel->setText(texts.at(2));
}

// --- rows ---

int LSJuHuaSuanCore::numberOfRowsInSection(TableView*, int) {
    return int(currentList().size());
}

std::optional<qreal> LSJuHuaSuanCore::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return rowHeight();
}

TableViewCell* LSJuHuaSuanCore::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row >= currentList().size()) {
        // A row the list no longer has: an empty one, and the table asks again.
        QPointer<TableView> table(tableView);
        // The reload is queued rather than called directly, because this runs while the table is
        // asking for its cells and a direct call would start over in the middle of that. The table
        // may be gone by then, hence the weak pointer.
        MainQueue::async([table] {
            if (table) table->reloadData();
        });
        return new TableViewCell;
    }
    const QVariantMap product = currentList().at(row).toMap();
    QAbstractButton* buy = nullptr;
    QAbstractButton* cart = nullptr;
    int cartTag = 0;
    TableViewCell* cell = nullptr;
    if (m_currentState == kEight) {
        auto* eight = static_cast<LSWanEightCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(LSWanEightCell::kReuseIdentifier), indexPath));
        // The sale has one state for all its rows. Without an entry the text is empty, which falls
        // through to not begun.
        const QString state = m_dataDicForEight ? m_dataDicForEight->value(kState).toString() : QString();
        const int rowState = state == kEnd     ? LSWanEightCell::kOver
                             : state == kBegin ? LSWanEightCell::kOn
                                               : LSWanEightCell::kNotBegun;
        eight->setContentDict(product, rowState, m_ifCanAddToShoppingCarForEight);
        buy = eight->buyBtn();
        cart = eight->shoppingCarBtn();
        // The cart tag carries the promotion as well as the row: addCart takes tags below
        // kHaoTuanCartTag as 8 pm rows. The 8 pm rows must therefore stay fewer than the distance
        // between the two bases.
        cartTag = kEightCartTag + row;
        cell = eight;
    } else {
        auto* group = static_cast<LSHaoTuanCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(LSHaoTuanCell::kReuseIdentifier), indexPath));
        group->setContentDict(product);
        // A product without a countdown entry is still shown; only its time is not set.
        if (row < m_dataArrForHaoTuanTimer.size())
            group->setCountViewWithCount(wholeSeconds(m_dataArrForHaoTuanTimer.at(row).toMap().value(kTime)));
        buy = group->buyBtn();
        cart = group->shoppingCarBtn();
        cartTag = kHaoTuanCartTag + row;
        cell = group;
    }
    Tag::set(buy, kBuyTag + row);
    Tag::set(cart, cartTag);
    // A reused row keeps one wiring: the old one goes first.
    disconnect(buy, nullptr, this, nullptr);
    // Without this, a cell filled for its third row would add to the cart three times on one tap.
    disconnect(cart, nullptr, this, nullptr);
    // Buy tags are numbered alike in both promotions, so the handler remembers which one the row
    // was filled for instead of asking at the tap.
    const bool eight = m_currentState == kEight;
    connect(buy, &QAbstractButton::clicked, this, [this, buy, eight] {
        if (eight)
            eightBuyAction(buy);
        else
            tuanGouToBuy(buy);
    });
    // clicked carries no touch position, so the centre of the button stands in for it.
    connect(cart, &QAbstractButton::clicked, this,
            [this, cart] { addCart(cart, TouchEvent::atCenterOf(cart)); });
    return cell;
}

void LSJuHuaSuanCore::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const QVariantList& list = currentList();
    // The list may have become shorter since the row was drawn, so the row number is checked
    // before it is used.
    if (indexPath.row < 0 || indexPath.row >= list.size()) return;
    const QVariantMap product = list.at(indexPath.row).toMap();
    auto* shop = new LSShopViewController;
    shop->setShopType(m_currentState == kEight ? 1 : 2);
    shop->setProductId(product.value(QStringLiteral("productId")));
    shop->setActivitiesId(product.value(kActivitiesId));
    shop->setSkuCode(product.value(QStringLiteral("skuCode")));
    // Pushed through hostPage(), since a panel has to use the navigation stack of the page it sits
    // in.
    PagePush::onStackOf(hostPage(), shop);
}

// --- buy now ---

void LSJuHuaSuanCore::tuanGouToBuy(QAbstractButton* button) {
    // Takes off the base that cellForRowAtIndexPath added: row 3 is tagged kBuyTag + 3 and gives 3
    // again. The range check covers a list that a tick or a reply has shortened since.
    const int index = Tag::of(button) - kBuyTag;
    if (index < 0 || index >= m_dataArrForHaoTuan.size()) return;
    const QVariantMap product = m_dataArrForHaoTuan.at(index).toMap();
    pushOrderLine(product, product.value(kActivitiesId));
}

void LSJuHuaSuanCore::buyEight(QAbstractButton* button) {
    const int index = Tag::of(button) - kBuyTag;
    if (index < 0 || index >= m_dataArrForEight.size()) return;
    // The sale's common id is passed on, not one read from the product.
    pushOrderLine(m_dataArrForEight.at(index).toMap(), m_activitiesIdForEight);
}

void LSJuHuaSuanCore::pushOrderLine(const QVariantMap& product, const QVariant& activitiesId) {
    ViewController* host = hostPage();
    // Checked before the order page is created, so no page is made that has nowhere to go.
    if (!host || !host->navigationController()) return;
    auto* order = new LSCurrentBuyViewController;
    order->setOrderPrice(Money::fromFen(product, "activitiesProductPrice"));
    order->setIsZxLimit(true);
    order->setProducts({PromotionProductLine::orderLine(product, activitiesId)});
    PagePush::onStackOf(host, order);
}

// --- add to cart ---

void LSJuHuaSuanCore::addCart(QAbstractButton* button, const TouchEvent& event) {
    // The login comes first: a tap by a guest ends here, and nothing in this method takes it up
    // again afterwards.
    if (loginGate()) return;
    const int tag = Tag::of(button);
    const bool eight = tag < kHaoTuanCartTag;
    const QVariantList& list = eight ? m_dataArrForEight : m_dataArrForHaoTuan;
    // The base taken off must be the one belonging to the promotion just worked out from the tag,
    // or the index would point to another row.
    const int index = tag - (eight ? kEightCartTag : kHaoTuanCartTag);
    if (index < 0 || index >= list.size()) return;
    const QVariantMap product = list.at(index).toMap();
    const QVariant activitiesId = eight ? m_activitiesIdForEight : product.value(kActivitiesId);
    m_cartAdd->add(PromotionProductLine::cartFields(product, activitiesId), button, event);
}

// True means the caller must stop. A guest is held back even when there is no host page from which
// to open the login.
bool LSJuHuaSuanCore::loginGate() {
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) return false;
    if (ViewController* host = hostPage()) BasePageSupport::isGoToLoginVC(host);
    return true;
}
