#include "PVKatableViewController.h"

#include "CardCell.h"
#include "CardRecord.h"
#include "CardRows.h"
#include "PVKShangjiaViewController.h"
#include "PVKaXiangViewController.h"
#include "PVLKSXViewController.h"
#include "PVSXiaoTableController.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Transition.h"
#include "property/PVKQWebViewController.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/C_lableHight.h"
#include "ui/PVEnlargeTouchArea.h"

namespace {
constexpr int kNavigationBarHeight = 64;
constexpr int kTitleLeft = 20;
constexpr qreal kTitleFontSize = 14;
const QColor kExpiredTitle(48, 32, 28);
const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
const QString kBadData = QStringLiteral("数据异常");
const QString kReloadTip = QStringLiteral("请重新加载");
const QString kNoMoreData = QStringLiteral("暂无更多数据");
const QString kReload = QStringLiteral("重新加载");

int titleWidth(const QString& name) {
    return qCeil(C_lableHight::textWidthWithFont(Font::systemFontOfSize(kTitleFontSize), name,
                                                 QSizeF(PVKatableViewController::kTitleMaxWidth, 30)));
}
} // namespace

PVKatableViewController::PVKatableViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVKatableViewController::~PVKatableViewController() {
    if (m_kaTableView) {
        m_kaTableView->setDataSource(nullptr);
        m_kaTableView->setDelegate(nullptr);
    }
}

QString PVKatableViewController::intervalSinceNow(const QString& last, const QString& now) {
    return CardRecord::intervalSinceNow(last, now);
}

void PVKatableViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - kNavigationBarHeight);
    m_kaTableView = new TableView(view);
    m_kaTableView->setObjectName(QStringLiteral("kaTableView"));
    m_kaTableView->setGeometry(0, kHeadHeight, view->width(), view->height() - kHeadHeight);
    m_kaTableView->setBackgroundColor(QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    setView(view);
}

void PVKatableViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_kaTableView->setDataSource(this);
    m_kaTableView->setDelegate(this);
    CardRows::registerRows(m_kaTableView);
    m_kaTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_kaTableView->setRefreshHeader(new RefreshHeader([this] {
        m_pageNo = 1;
        getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
    }));
    m_kaTableView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    auto* expired = new QPushButton(QStringLiteral("已失效"));
    expired->setObjectName(QStringLiteral("SXbutton"));
    expired->setFixedSize(50, 24);
    expired->setFocusPolicy(Qt::NoFocus);
    expired->setFont(Font::systemFontOfSize(13));
    QPalette palette = expired->palette();
    palette.setColor(QPalette::ButtonText, kExpiredTitle);
    expired->setPalette(palette);
    Bootstrap::addDefaultStyleWithHighlighted(expired, true, 2, kExpiredTitle);
    connect(expired, &QPushButton::clicked, this, &PVKatableViewController::SXbuttonClick);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(expired, this));
    setTitle(kTitle);
    setHeadView();
    m_mData.clear();
    m_businessStr.clear();
}

// The white head bar: the merchant title (its touch area widened) with the arrow right after it,
// and a light grey line along its bottom.
void PVKatableViewController::setHeadView() {
    m_tiletView = new QWidget(view());
    m_tiletView->setObjectName(QStringLiteral("tiletView"));
    m_tiletView->setGeometry(0, 0, view()->width(), kHeadHeight);
    Layer::of(m_tiletView)->setBackgroundColor(Qt::white);
    auto* title = new PVEnlargeTouchArea(m_tiletView);
    title->setObjectName(QStringLiteral("titlebutton"));
    title->setFlat(true);
    title->setFocusPolicy(Qt::NoFocus);
    title->setFont(Font::systemFontOfSize(kTitleFontSize));
    title->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: #333333; "
                       "text-align: left; padding: 0; }"));
    title->setEnlargeEdgeWithTop(10, 20, 10, 20);
    connect(title, &QPushButton::clicked, this, &PVKatableViewController::buttonClick);
    m_titlebutton = title;
    m_titleImg = new QLabel(m_tiletView);
    m_titleImg->setObjectName(QStringLiteral("titleImg"));
    m_titleImg->setPixmap(Image::named(QStringLiteral("PVKHeadImage-1")));
    m_titleImg->setScaledContents(true);
    auto* line = new QWidget(m_tiletView);
    line->setGeometry(0, kHeadHeight - 1, view()->width(), 1);
    Layer::of(line)->setBackgroundColor(QColor::fromRgbF(0.933f, 0.933f, 0.933f));
    setTitleText(kAllMerchants);
    m_tiletView->show();
}

void PVKatableViewController::setTitleText(const QString& name) {
    const int width = titleWidth(name);
    m_titlebutton->setText(name);
    m_titlebutton->setGeometry(kTitleLeft, 0, width, kHeadHeight);
    m_titleImg->setGeometry(kTitleLeft + width + 2, (kHeadHeight - 7) / 2, 8, 7);
}

void PVKatableViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    m_hasMore = true;
    m_pageNo = 1;
    getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
}

void PVKatableViewController::loadMore() {
    if (!m_hasMore) {
        m_kaTableView->refreshFooter()->endRefreshing();
        PVSHCommonMSg::share()->showStutaMsg(kNoMore);
        return;
    }
    ++m_pageNo;
    getBusinessCardListMsg(m_businessStr, QString::number(m_pageNo));
}

void PVKatableViewController::getBusinessCardListMsg(const QString& business, const QString& pageNo) {
    UserInfoHelper::share()->getUserInfoAndBindInfo();
    // Cancelling only closes the indicator: the reply is still handled.
    ProgressHUD::show(QString(), UserAPI::kBusyStatus, [] {});
    const QVariantMap fields{{QStringLiteral("pageNo"), pageNo},
                             {QStringLiteral("pageSize"), QStringLiteral("10")},
                             {QStringLiteral("cname"), business},
                             {QStringLiteral("status"), QStringLiteral("0")},
                             {QStringLiteral("uid"), UserInfoHelper::share()->getUserId()}};
    // The reply is handled even after the page has been left, as long as the page exists.
    const QPointer<PVKatableViewController> self(this);
    UserAPI::getOrPostOpenRedAD(1, kPath, fields, [self](const QVariant& reply, const HttpError& error) {
        if (!self) {
            ProgressHUD::dismiss();
            return;
        }
        self->handleReply(reply, error);
    });
}

void PVKatableViewController::endRefreshing() {
    if (RefreshHeader* header = m_kaTableView->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = m_kaTableView->refreshFooter()) footer->endRefreshing();
}

void PVKatableViewController::handleReply(const QVariant& reply, const HttpError& error) {
    endRefreshing();
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    if (error.isError()) {
        if (m_pageNo > 1) --m_pageNo;
        ProgressHUD::dismiss();
        showFailure(0, 1, kNetworkTip);
        return;
    }
    ProgressHUD::dismiss();
    const QVariantMap envelope = reply.toMap();
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        Log::write(
            QStringLiteral("user/card/list: %1").arg(envelope.value(QStringLiteral("ErrorInfo")).toString()));
        if (m_pageNo == 1) {
            ProgressHUD::showError(kBadData);
            showFailure(0, 1, kReloadTip);
        } else {
            --m_pageNo;
            ProgressHUD::showError(kNoMoreData);
        }
        return;
    }
    const QVariantMap page = envelope.value(ReplyEnvelope::Result).toMap();
    const qint64 served = Numbers::saturatedInteger(page.value(QStringLiteral("pageNo")));
    m_hasMore = served < Numbers::saturatedInteger(page.value(QStringLiteral("totalPage")));
    const QVariant cards = page.value(QStringLiteral("result"));
    if (!cards.isNull()) {
        // The page the server served decides: its first page replaces the list.
        if (served == 1)
            m_mData = cards.toList();
        else
            m_mData.append(cards.toList());
    }
    // Redrawn whatever follows, so that no row stands for a card the list no longer holds.
    m_kaTableView->reloadData();
    if (!m_mData.isEmpty()) return;
    if (!m_businessStr.isEmpty()) {
        // The chosen merchant has no cards left: back to all merchants, silently.
        setTitleText(kAllMerchants);
        m_businessStr.clear();
        m_pageNo = 1;
        getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
        return;
    }
    showFailure(kHeadHeight, 0, kNoCards);
}

void PVKatableViewController::showFailure(int y, int status, const QString& tips) {
    addloadfaildViewWithYPoint(y, 0, Screen::width(), view()->height() - y, status, tips, kReload);
}

void PVKatableViewController::reloadData(QAbstractButton*) {
    m_pageNo = 1;
    m_mData.clear();
    getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
}

// The merchant list rises from below: a move-in transition on the navigation's view, then a
// plain push.
void PVKatableViewController::buttonClick() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    Transition transition;
    transition.duration = 0.2;
    transition.type = QString::fromLatin1(Transition::kTypeMoveIn);
    transition.subtype = QString::fromLatin1(Transition::kSubtypeFromBottom);
    transition.addTo(navigation->view());
    auto* merchants = new PVKShangjiaViewController;
    merchants->setBusinessStatus(QStringLiteral("0"));
    navigation->pushViewController(merchants, false);
    const QPointer<PVKatableViewController> self(this);
    merchants->setBlock([self](const QString& name) {
        if (self) self->chooseMerchant(name);
    });
}

void PVKatableViewController::chooseMerchant(const QString& name) {
    m_businessStr = name == kAllMerchants ? QString() : name;
    setTitleText(name);
}

void PVKatableViewController::buttonClickIndex(int tag) {
    m_kaTableView->reloadData();
    if (tag < 0 || tag >= m_mData.size()) return;
    const QVariantMap card = m_mData.at(tag).toMap();
    const QString expiry = CardRecord::expiryTag(card);
    const QString cid = CardRecord::text(card, "id");
    if (CardRecord::kindOf(card) == CardRecord::Kind::Gift) {
        auto* detail = new PVLKSXViewController;
        detail->setQixTime(expiry);
        detail->setCardCidStr(cid);
        pushAnimated(detail);
        return;
    }
    auto* detail = new PVKaXiangViewController;
    detail->setQixStr(expiry);
    detail->setCardCidStr(cid);
    pushAnimated(detail);
}

void PVKatableViewController::buttonClickWeb(int tag) {
    if (tag < 0 || tag >= m_mData.size()) return;
    const QString url = CardRecord::text(m_mData.at(tag).toMap(), "url");
    if (url.isEmpty()) return;
    auto* web = new PVKQWebViewController;
    web->setUrlSt(url);
    pushAnimated(web);
}

void PVKatableViewController::SXbuttonClick() {
    pushAnimated(new PVSXiaoTableController);
}

void PVKatableViewController::pushAnimated(ViewController* page) {
    if (!navigationController()) {
        delete page;
        return;
    }
    navigationController()->pushViewController(page, true);
}

int PVKatableViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_mData.size());
}

TableViewCell* PVKatableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    TableViewCell* cell = CardRows::validRow(tableView, indexPath, m_mData.value(indexPath.row).toMap());
    CardRows::connectButtons(
        cell, indexPath.row, this, [this](int row) { buttonClickIndex(row); },
        [this](int row) { buttonClickWeb(row); });
    return cell;
}

std::optional<qreal> PVKatableViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return CardCell::kHeight;
}
