/*
 * Keeps one list of cards in step with a paged server list while requests can overlap. Every load,
 * whether from an appearance, a pull, a reload or the footer, goes through getBusinessCardListMsg,
 * and only the reply of the newest request reaches handleReply, which replaces or extends the
 * rows, or steps the page back on failure. The merchant filter is shared state: choosing a
 * merchant only stores it, and the next appearance loads with it. Subclasses supply the status,
 * the rows and the answers to empty or refused replies. loadView has to make the table before
 * viewDidLoad attaches the source, delegate and refresh controls.
 */
#include "CardListPage.h"

#include "CardCell.h"
#include "CardRecord.h"
#include "CardRows.h"
#include "MallPageSupport.h"
#include "PVKShangjiaViewController.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "property/PVKQWebViewController.h"
#include "store/UserInfoHelper.h"
#include "ui/C_lableHight.h"
#include "ui/PVEnlargeTouchArea.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

namespace {
constexpr int kTitleLeft = 20;
constexpr qreal kTitleFontSize = 14;
const QString kReload = QStringLiteral("重新加载");

int titleWidth(const QString& name) {
    return qCeil(C_lableHight::textWidthWithFont(Font::systemFontOfSize(kTitleFontSize), name,
                                                 QSizeF(CardListPage::kTitleMaxWidth, 30)));
}
} // namespace

CardListPage::CardListPage(const QString& tableName, QObject* parent)
    : PVBaseViewController(parent)
    , m_tableName(tableName) {}

CardListPage::~CardListPage() {
    // A table that outlives this destructor would otherwise keep asking a page that is gone for
    // rows. The pointer is null if the table went first.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

void CardListPage::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_table = new TableView(view);
    m_table->setObjectName(m_tableName);
    m_table->setGeometry(0, kHeadHeight, view->width(), view->height() - kHeadHeight);
    m_table->setBackgroundColor(QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    setView(view);
}

void CardListPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    CardRows::registerRows(m_table);
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setRefreshHeader(new RefreshHeader([this] {
        m_pageNo = 1;
        getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
    }));
    m_table->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    setHeadView();
    m_mData.clear();
    // setHeadView has just titled the page with all merchants, so the filter has to be empty to
    // match.
    m_businessStr.clear();
}

// The white head bar: the merchant title (its touch area widened) with the arrow right after it,
// and a light grey line along its bottom.
void CardListPage::setHeadView() {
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
    connect(title, &QPushButton::clicked, this, &CardListPage::buttonClick);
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

void CardListPage::setTitleText(const QString& name) {
    const int width = titleWidth(name);
    m_titlebutton->setText(name);
    m_titlebutton->setGeometry(kTitleLeft, 0, width, kHeadHeight);
    // Placed from the measured width, so the arrow follows the name: a name 56 wide puts it at 20
    // + 56 + 2 = 78, and (41 - 7) / 2 = 17 centres it in the bar.
    m_titleImg->setGeometry(kTitleLeft + width + 2, (kHeadHeight - 7) / 2, 8, 7);
}

void CardListPage::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Whether more pages follow is open again until the reply says so; a false left from the last
    // visit would outlast a failed load and block the footer.
    m_hasMore = true;
    m_pageNo = 1;
    getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
}

void CardListPage::loadMore() {
    // The first page is read again (the page shown again, a pull, a reload): its answer replaces
    // the list, and a later page asked meanwhile would add to the list before it (a card deleted
    // since would come back).
    if (m_firstPageAsked) {
        m_table->refreshFooter()->endRefreshing();
        return;
    }
    if (!m_hasMore) {
        // No request follows on this path, so no reply would stop the footer's indicator.
        m_table->refreshFooter()->endRefreshing();
        StatusMessage::show(kNoMore);
        return;
    }
    // Counted from the pages shown rather than from the page asked for last, so a page that failed
    // is asked for again instead of skipped.
    m_pageNo = m_pager.nextPage();
    getBusinessCardListMsg(m_businessStr, QString::number(m_pageNo));
}

void CardListPage::getBusinessCardListMsg(const QString& business, const QString& pageNo) {
    UserInfoHelper::share()->getUserInfoAndBindInfo();
    ProgressHUD::showClosable(RequestIndicator::kBusyStatus);
    const QVariantMap fields =
        IdentityFields::baseUserNow({{QStringLiteral("pageNo"), pageNo},
                                     {QStringLiteral("pageSize"), QStringLiteral("10")},
                                     {QStringLiteral("cname"), business},
                                     {QStringLiteral("status"), cardStatus()}});
    // The reply is handled even after the page has been left, as long as the page exists.
    const QPointer<CardListPage> self(this);
    const qint64 requested = pageNo.toLongLong();
    // Taken before the request goes out, which makes the replies of all earlier requests stale
    // from here on. The flag below likewise describes this newest request alone: a stale reply
    // returns without touching it.
    const LatestRequest::Ticket ticket = m_listRequest.next();
    m_firstPageAsked = requested == 1;
    UserAPI::getOrPostOpenRedAD(1, kPath, fields,
                                [self, requested, ticket](const QVariant& reply, const HttpError& error) {
                                    if (!self) {
                                        ProgressHUD::dismiss(self);
                                        return;
                                    }
                                    // A reply of a request that a later one (a refresh, another merchant)
                                    // superseded.
                                    if (!self->m_listRequest.isNewest(ticket)) return;
                                    // Cleared before the reply is handled, since handleReply may
                                    // itself ask for the first page again and set the flag anew;
                                    // clearing it afterwards would let a later page slip in.
                                    self->m_firstPageAsked = false;
                                    self->handleReply(requested, reply, error);
                                });
}

void CardListPage::endRefreshing() {
    if (RefreshHeader* header = m_table->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = m_table->refreshFooter()) footer->endRefreshing();
}

void CardListPage::handleReply(qint64 requested, const QVariant& reply, const HttpError& error) {
    endRefreshing();
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    if (error.isError()) {
        // Back to the last page shown, as the one asked for never arrived; at least 1 when none
        // has been shown.
        m_pageNo = qMax(1, m_pager.shownPage());
        ProgressHUD::dismiss(this);
        showFailure(0, 1, MallPageSupport::kNetworkError);
        return;
    }
    ProgressHUD::dismiss(this);
    const QVariantMap envelope = reply.toMap();
    const int code = ReplyEnvelope::code(reply);
    if (code != ReplyEnvelope::Success) {
        Log::write(
            QStringLiteral("%1: %2").arg(kPath, envelope.value(QStringLiteral("ErrorInfo")).toString()));
        const bool firstPage = requested == 1;
        m_pageNo = qMax(1, m_pager.shownPage());
        refused(code, firstPage);
        return;
    }
    const QVariantMap page = envelope.value(ReplyEnvelope::Result).toMap();
    const qint64 served = Numbers::saturatedInteger(page.value(QStringLiteral("pageNo")));
    // Page 2 of 3 leaves more to load, page 3 of 3 does not.
    m_hasMore = served < Numbers::saturatedInteger(page.value(QStringLiteral("totalPage")));
    const QVariant cards = page.value(QStringLiteral("result"));
    // A null list changes neither the rows nor the pager, while an empty first page replaces the
    // rows with nothing.
    if (!cards.isNull()) {
        // The page asked for decides: its first page replaces the list.
        if (requested == 1)
            m_mData = Values::list(cards);
        else
            m_mData.append(Values::list(cards));
        m_pager.showed(int(requested), m_hasMore);
    }
    // Redrawn whatever follows, so that no row stands for a card the list no longer holds.
    m_table->reloadData();
    if (!m_mData.isEmpty()) return;
    if (!m_businessStr.isEmpty()) {
        // The chosen merchant has no cards left: back to all merchants, silently.
        setTitleText(kAllMerchants);
        // Has to be emptied before asking again: should that reply bring no cards either, the
        // check above fails and the page ends at the hook below instead of asking forever.
        m_businessStr.clear();
        m_pageNo = 1;
        getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
        return;
    }
    if (showsNoCards(cards.isNull(), requested == 1)) showNoCards();
}

void CardListPage::showFailure(int y, int status, const QString& tips) {
    addloadfaildViewWithYPoint(y, 0, Screen::width(), view()->height() - y, status, tips, kReload);
}

void CardListPage::reloadData(QAbstractButton*) {
    m_pageNo = 1;
    m_mData.clear();
    getBusinessCardListMsg(m_businessStr, QStringLiteral("1"));
}

// The merchant list rises from below: a move-in transition on the navigation's view, then a
// plain push.
void CardListPage::buttonClick() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    Transition transition;
    transition.duration = 0.2;
    transition.type = QString::fromLatin1(Transition::kTypeMoveIn);
    transition.subtype = QString::fromLatin1(Transition::kSubtypeFromBottom);
    // Carries the whole movement, which is why the push below is not animated.
    transition.addTo(navigation->view());
    auto* merchants = new PVKShangjiaViewController;
    merchants->setBusinessStatus(cardStatus());
    navigation->pushViewController(merchants, false);
    // The merchant page is handed this callback, so it holds the list weakly and does nothing once
    // the list is gone.
    const QPointer<CardListPage> self(this);
    merchants->setBlock([self](const QString& name) {
        if (self) self->chooseMerchant(name);
    });
}

// Stores the choice without loading; viewWillAppear reads the first page with it. The
// all-merchants entry becomes an empty filter, the same value handleReply tests to tell whether a
// merchant is chosen.
void CardListPage::chooseMerchant(const QString& name) {
    const QString chosen = name == kAllMerchants ? QString() : name;
    // Another merchant's cards are not this one's: none of them stays under its title, also when
    // its load fails.
    if (chosen != m_businessStr) {
        m_mData.clear();
        m_pager.clear();
        m_table->reloadData();
    }
    m_businessStr = chosen;
    setTitleText(name);
}

std::optional<QVariantMap> CardListPage::cardAt(int tag) const {
    // at() requires a valid index, so with 3 cards only the tags 0 to 2 pass; an empty list passes
    // none.
    if (tag < 0 || tag >= m_mData.size()) return std::nullopt;
    return m_mData.at(tag).toMap();
}

void CardListPage::buttonClickWeb(int tag) {
    const std::optional<QVariantMap> card = cardAt(tag);
    if (!card) return;
    const QString url = Values::textOrEmpty(*card, "url");
    if (!url.isEmpty()) {
        auto* web = new PVKQWebViewController;
        web->setUrlSt(url);
        pushAnimated(web);
    }
    // Called whether or not a page was opened, with the raw value, so a hook can still tell a
    // missing url from an empty one.
    webButtonDone(card->value(QStringLiteral("url")));
}

// Takes over the page: without a navigation controller it is deleted here, so callers must not use
// it afterwards.
void CardListPage::pushAnimated(ViewController* page) {
    if (!navigationController()) {
        delete page;
        return;
    }
    navigationController()->pushViewController(page, true);
}

int CardListPage::numberOfRowsInSection(TableView*, int) {
    return int(m_mData.size());
}

TableViewCell* CardListPage::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableViewCell* cell = cardRow(tableView, indexPath, m_mData.value(indexPath.row).toMap());
    // The row number is bound into the buttons here, so after the list changes they match their
    // cards again only once the table is redrawn; for the web button, cardAt turns away a tag past
    // the end.
    CardRows::connectButtons(
        cell, indexPath.row, this, [this](int row) { buttonClickIndex(row); },
        [this](int row) { buttonClickWeb(row); });
    return cell;
}

std::optional<qreal> CardListPage::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return CardCell::kHeight;
}
