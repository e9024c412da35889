/*
 * Lists a village's merchants in a two-column grid that grows page by page. Each load runs through
 * getImageWithArray(), whose answer reply() either adds to m_mData and the grid or turns into a
 * failure view or message. m_pageNum is the page being asked for, while m_pager keeps track of
 * what was shown and whether more follows. The footer asks for the next page, reloadData() starts
 * again at page one, and a tap opens the merchant.
 */
#include "LSPVPinPaiViewController.h"

#include "PinPaiCollectionViewCell.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/FailedRequest.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSClassIfication.h"
#include "store/UserInfoHelper.h"
#include "ui/StatusMessage.h"

namespace {
constexpr int kInset = 10;
} // namespace

LSPVPinPaiViewController::LSPVPinPaiViewController(QObject* parent)
    : PVBaseViewController(parent) {
    setTitle(kTitle);
}

LSPVPinPaiViewController::~LSPVPinPaiViewController() {
    // The grid was given this page as data source and delegate; clearing both keeps it from
    // calling into a destroyed page. The test covers a page whose view was never loaded.
    if (m_mCollectionView) {
        m_mCollectionView->setDataSource(nullptr);
        m_mCollectionView->setDelegate(nullptr);
    }
}

void LSPVPinPaiViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::white));
    auto* layout = new CollectionViewFlowLayout;
    layout->setMinimumInteritemSpacing(kInset);
    layout->setMinimumLineSpacing(kInset);
    layout->setSectionInset(QMarginsF(kInset, kInset, kInset, kInset));
    m_mCollectionView = new CollectionView(layout, view);
    m_mCollectionView->setObjectName(QStringLiteral("mCollectionView"));
    m_mCollectionView->setGeometry(0, 0, view->width(), view->height());
    // The 30 is three gaps of kInset: left edge, middle and right edge. A width of 375 gives cells
    // of 172.5, so two fit in a row; a change of kInset must be carried over here.
    layout->setItemSize(QSizeF((m_mCollectionView->width() - 30) / 2.0, kItemHeight));
    setView(view);
}

void LSPVPinPaiViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_pageNum = 1;
    m_pager.clear();
    setTitle(kTitle);
    // The factory is in place before the data source is set, so the grid can make cells as soon as
    // it asks for them. It must produce PinPaiCollectionViewCell, because cellForItemAtIndexPath()
    // casts to that type unchecked.
    m_mCollectionView->registerCellFactory(PinPaiCollectionViewCell::kIdentifier, [] {
        return static_cast<CollectionViewCell*>(
            Nib::load<PinPaiCollectionViewCell>(QLatin1String(PinPaiCollectionViewCell::kNibName)));
    });
    m_mCollectionView->setBackgroundColor(Qt::white);
    m_mCollectionView->setDataSource(this);
    m_mCollectionView->setDelegate(this);
    m_mCollectionView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    getImageWithArray();
}

// --- loading ---

void LSPVPinPaiViewController::loadMore() {
    // After the last page the footer is switched to its no-more-data state and no request goes
    // out; reloadData() resets that state.
    if (!hasNext()) {
        if (RefreshFooter* footer = m_mCollectionView->refreshFooter()) footer->endRefreshingWithNoMoreData();
        return;
    }
    // The number comes from the pager, which reply() tells of a page only when that page brought
    // rows.
    m_pageNum = m_pager.nextPage();
    getImageWithArray();
}

void LSPVPinPaiViewController::endRefreshing() {
    if (RefreshFooter* footer = m_mCollectionView->refreshFooter()) footer->endRefreshing();
}

void LSPVPinPaiViewController::getImageWithArray() {
    // The village is read anew for each request, so a reload follows a changed selection.
    const QString villageId = UserInfoHelper::share()->getSelectVillageId();
    if (villageId.isEmpty()) {
        // Nothing to ask for; a pulled footer must not stay loading.
        endRefreshing();
        return;
    }
    // The answer may arrive after the page is gone; the guarded pointer is then null and the
    // callback does nothing.
    const QPointer<LSPVPinPaiViewController> self(this);
    // The page number is copied because m_pageNum can change before the answer arrives.
    const qint64 page = m_pageNum;
    // If page 2 is still on its way when a reload asks for page 1, the reload's newer ticket makes
    // the late page 2 be dropped. Otherwise its rows would land in the emptied list.
    const LatestRequest::Ticket ticket = m_listRequest.next();
    HttpTask* request = LSClassIfication::getSportsDescription(
        kPath,
        IdentityFields::merchantsVillage(villageId,
                                         {{QStringLiteral("pageNo"), QString::number(page)},
                                          {QStringLiteral("pageSize"), QString::number(kPageSize)}}),
        [self, page, ticket](const QVariant& answer, const FailedRequest& failure) {
            // A reply of a request that a later one (a reload) superseded is dropped.
            if (self && self->m_listRequest.isNewest(ticket)) self->reply(page, answer, failure);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSPVPinPaiViewController::reply(qint64 pageNo, const QVariant& answer, const FailedRequest& failure) {
    // The busy display and the footer are ended before any check, so no early return below leaves
    // them running.
    ProgressHUD::dismiss(this);
    endRefreshing();
    if (failure.isFailure()) {
        showFailure(1, MallPageSupport::kNetworkError);
        return;
    }
    if (ReplyEnvelope::code(answer) != ReplyEnvelope::Success) {
        showFailure(0, MallPageSupport::kNothingFound);
        return;
    }
    const QVariant data = answer.toMap().value(ReplyEnvelope::Data);
    // Success without a data map brings up just a message; the rows, the pager and any failure
    // view stay as they are.
    if (data.typeId() != QMetaType::QVariantMap) {
        StatusMessage::show(MallPageSupport::kUpdating);
        return;
    }
    const QVariantMap page = data.toMap();
    // Pages count from 1: page 2 of 3 has a successor, page 3 of 3 has none.
    const bool more = pageNo < Numbers::saturatedInteger(page.value(QStringLiteral("totalPage")));
    const QVariant result = page.value(QStringLiteral("result"));
    if (result.typeId() != QMetaType::QVariantList || result.toList().isEmpty()) {
        // An empty page updates only whether more follows; it is not recorded as shown, and
        // earlier rows stay in m_mData.
        m_pager.setHasNext(more);
        showFailure(0, MallPageSupport::kNothingFound);
        return;
    }
    m_pager.showed(int(pageNo), more);
    if (LoadFailView* fail = loadFaildView()) fail->hide();
    // Page one replaces the rows and later pages add to them, which keeps a repeated first page
    // from doubling the list.
    if (pageNo == 1) m_mData.clear();
    m_mData.append(result.toList());
    m_mCollectionView->reloadData();
}

void LSPVPinPaiViewController::showFailure(int status, const QString& tips) {
    addloadfaildViewWithYPoint(
        0, Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar, status, tips);
    // A successful load hides the failure view instead of removing it, so it is shown explicitly
    // here.
    if (LoadFailView* fail = loadFaildView()) fail->show();
}

void LSPVPinPaiViewController::reloadData(QAbstractButton* sender) {
    Q_UNUSED(sender);
    m_pageNum = 1;
    m_pager.clear();
    // The old rows go at once, and the grid is told in the next line so that its item count
    // matches the empty list while the request runs.
    m_mData.clear();
    m_mCollectionView->reloadData();
    // Without this reset, a footer that had reached the last page would stay in its no-more-data
    // state for the new list.
    if (RefreshFooter* footer = m_mCollectionView->refreshFooter()) footer->resetNoMoreData();
    getImageWithArray();
}

// --- the grid ---

int LSPVPinPaiViewController::numberOfItemsInSection(CollectionView*, int) {
    return int(m_mData.size());
}

CollectionViewCell* LSPVPinPaiViewController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                     const IndexPath& indexPath) {
    auto* cell =
        static_cast<PinPaiCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(
            PinPaiCollectionViewCell::kIdentifier, indexPath));
    // An index outside the list yields an empty map, so the cell is then given a brand without
    // fields.
    cell->showBrand(m_mData.value(indexPath.item()).toMap());
    return cell;
}

void LSPVPinPaiViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    const QVariantMap brand = m_mData.value(indexPath.item()).toMap();
    // The merchant's id and status are passed on as the variants the server sent, with no
    // conversion to text or number here.
    CS_containerViewController::pushMerchant(
        navigationController(), m_vid, QString(), brand.value(QStringLiteral("merchantId")),
        brand.value(QStringLiteral("status")), brand.value(QStringLiteral("merchantName")));
}
