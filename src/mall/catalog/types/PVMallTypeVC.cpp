/*
 * Runs a page of two lists in which the left one drives the right one. Loading fetches the
 * first-level list, whose reply fills the table, selects row 0 and asks for that row's children; a
 * tap on a row makes the same child request. The child reply fills the grid's array, where an
 * entry is a section and its childProductTypeList holds the section's items. The data-source
 * methods read only these two arrays, so an array is assigned before its view is reloaded.
 * Choosing a grid item writes the type into the shared LSRequestObj and then pushes the product
 * list.
 */
#include "PVMallTypeVC.h"

#include "PVMallTypeCollectionCell.h"
#include "PVMallTypeHeaderView.h"
#include "PVMallTypeTableViewCell.h"
#include "mall/catalog/product/ProductListLink.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/FailedRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSClassIfication.h"
#include "shell/LSRequestObj.h"

PVMallTypeVC::PVMallTypeVC(QObject* parent)
    : PVBaseViewController(parent) {}

// The table and the grid were given this object as data source and delegate, so both are detached
// before it goes. The QPointers read as null when a view was destroyed first or loadView never
// ran.
PVMallTypeVC::~PVMallTypeVC() {
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
    if (m_mCollectionView) {
        m_mCollectionView->setDataSource(nullptr);
        m_mCollectionView->setDelegate(nullptr);
    }
}

// Grows in proportion only on screens wider than 375: a width of 414 gives 414 × 100 / 375 =
// 110.4, while 320 stays at 100.
qreal PVMallTypeVC::itemHeight() {
    return Screen::width() > 375 ? Screen::width() * 100.0 / 375 : 100.0;
}

// The page's layout: the table at the left, the grid filling the rest.
void PVMallTypeVC::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::white));
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(0, 0, kTableWidth, view->height());
    auto* layout = new CollectionViewFlowLayout;
    layout->setMinimumInteritemSpacing(1);
    layout->setMinimumLineSpacing(1);
    layout->setHeaderReferenceSize(QSizeF(0, PVMallTypeHeaderView::kHeight));
    m_mCollectionView = new CollectionView(layout, view);
    m_mCollectionView->setObjectName(QStringLiteral("mCollectionView"));
    m_mCollectionView->setGeometry(kTableWidth, 0, view->width() - kTableWidth, view->height());
    setView(view);
}

// The factories are registered before the data source is set, so a view that asks for cells can
// already build them. The first request starts last, when both views are ready for its reply.
void PVMallTypeVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_mTableViewArr.clear();
    m_mCollectionViewArr.clear();
    setTitle(QStringLiteral("商品分类"));
    m_mTableView->registerCellFactory(PVMallTypeTableViewCell::kIdentifier, [] {
        return static_cast<TableViewCell*>(
            Nib::load<PVMallTypeTableViewCell>(QLatin1String(PVMallTypeTableViewCell::kNibName)));
    });
    m_mTableView->setRowHeight(50);
    m_mTableView->setSeparatorColor(QColor::fromRgbF(0.843, 0.843, 0.843));
    m_mTableView->setTableFooterView(new QWidget);
    m_mTableView->setSeparatorInset(QMargins());
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);

    m_mCollectionView->registerCellFactory(PVMallTypeCollectionCell::kIdentifier, [] {
        return static_cast<CollectionViewCell*>(
            Nib::load<PVMallTypeCollectionCell>(QLatin1String(PVMallTypeCollectionCell::kNibName)));
    });
    m_mCollectionView->registerSupplementaryViewFactory(
        CollectionView::elementKindSectionHeader(), PVMallTypeHeaderView::kIdentifier, [] {
            return static_cast<CollectionReusableView*>(
                Nib::load<PVMallTypeHeaderView>(QLatin1String(PVMallTypeHeaderView::kNibName)));
        });
    auto* layout = static_cast<CollectionViewFlowLayout*>(m_mCollectionView->collectionViewLayout());
    // Three items fit a row: the 4 taken off is the left inset of 2 plus two gaps of 1. With a
    // grid 285 wide (a 375 screen less the table's 90) an item is 281 / 3, about 93.67, and three
    // of them plus 4 fill the 285 again.
    layout->setItemSize(QSizeF((m_mCollectionView->width() - 4) / 3.0, itemHeight()));
    layout->setSectionInset(QMarginsF(2, 0, 0, 0));
    m_mCollectionView->setBackgroundColor(Qt::white);
    m_mCollectionView->setDataSource(this);
    m_mCollectionView->setDelegate(this);
    loadData();
}

// --- loading ---

void PVMallTypeVC::loadData() {
    getFirstLevelType();
}

void PVMallTypeVC::reloadData(QAbstractButton* sender) {
    Q_UNUSED(sender);
    loadData();
}

// The reply may come after the page is gone, so the callback holds a QPointer instead of a bare
// this and does nothing once it is null. The busy indicator raised here is ended in
// firstLevelReply.
void PVMallTypeVC::getFirstLevelType() {
    const QPointer<PVMallTypeVC> self(this);
    HttpTask* read = LSClassIfication::getAllActivityWithTypeId(
        kFirstLevelCode, [self](const QVariant& reply, const FailedRequest& failure) {
            if (self) self->firstLevelReply(reply, failure);
        });
    ProgressHUD::showWaitFor({read}, MallPageSupport::kBusy);
}

// The checks go from the outside in: the failed request, then the reply code and the shape of its
// data, then the list itself. A failing step shows its text over the whole page and returns, so
// the table is reloaded and row 0 read only with a list of at least one entry.
void PVMallTypeVC::firstLevelReply(const QVariant& reply, const FailedRequest& failure) {
    ProgressHUD::dismiss(this);
    if (failure.isFailure()) {
        showPageFailure(1, MallPageSupport::kNetworkError);
        return;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success || !MallPageSupport::isMap(data)) {
        showPageFailure(0, MallPageSupport::kDataError);
        return;
    }
    const QVariant typeList = data.toMap().value(QStringLiteral("typeList"));
    if (MallPageSupport::isList(typeList)) m_mTableViewArr = typeList.toList();
    // The type is tested again because a reply without a list leaves m_mTableViewArr as it was,
    // possibly still filled by an earlier load.
    if (!MallPageSupport::isList(typeList) || m_mTableViewArr.isEmpty()) {
        showPageFailure(0, MallPageSupport::kNothingFound);
        return;
    }
    hideFailure();
    m_mTableView->reloadData();
    // Row 0 exists here, since an empty list has already returned. Its children are requested by
    // the next call, the same one a tap on a row makes.
    m_mTableView->selectRowAtIndexPath(IndexPath::forRow(0, 0), false, TableView::ScrollPosition::Top);
    getOtherLevelTypeWithTypeCode(
        Foundation::textOf(m_mTableViewArr.first().toMap().value(QStringLiteral("productTypeCode"))));
}

void PVMallTypeVC::getOtherLevelTypeWithTypeCode(const QString& typeCode) {
    const QPointer<PVMallTypeVC> self(this);
    HttpTask* read = LSClassIfication::getSportsDescription(
        kChildPath, {{QStringLiteral("productTypeParentsCode"), MallRequest::text(typeCode)}},
        [self](const QVariant& reply, const FailedRequest& failure) {
            if (self) self->childReply(reply, failure);
        });
    ProgressHUD::showWaitFor({read}, MallPageSupport::kBusy);
}

// The indicator raised with the request is ended separately in each path, not once at the top,
// because a refusal calls showError in place of dismiss to put its text there.
void PVMallTypeVC::childReply(const QVariant& reply, const FailedRequest& failure) {
    if (failure.isFailure()) {
        ProgressHUD::dismiss(this);
        showPageFailure(1, MallPageSupport::kNetworkError);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        // A refusal ends the wait with its reason instead of leaving the indicator up.
        const QString message = ReplyEnvelope::message(reply);
        ProgressHUD::showError(message.isEmpty() ? MallPageSupport::kDataError : message,
                               MallPageSupport::kErrorSeconds);
        return;
    }
    ProgressHUD::dismiss(this);
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (MallPageSupport::isList(data)) m_mCollectionViewArr = data.toList();
    if (MallPageSupport::isList(data) && !m_mCollectionViewArr.isEmpty()) {
        hideFailure();
        m_mCollectionView->reloadData();
        return;
    }
    // Over the grid alone: the table stays usable, and another row tries again.
    addloadfaildViewWithYPoint(0, m_mTableView->width(), Screen::width() - m_mTableView->width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, 0,
                               MallPageSupport::kNothingFound, QString());
}

// Status 1 is passed for a failed request, 0 for a reply that came but was unusable or empty.
void PVMallTypeVC::showPageFailure(int status, const QString& tips) {
    addloadfaildViewWithYPoint(
        0, Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar, status, tips);
}

void PVMallTypeVC::hideFailure() {
    if (loadFaildView()) loadFaildView()->hide();
}

// --- opening the product list ---

void PVMallTypeVC::pushToShopList() {
    ProductListLink::push(this);
}

// --- the table ---

int PVMallTypeVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(m_mTableViewArr.size());
}

TableViewCell* PVMallTypeVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<PVMallTypeTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(PVMallTypeTableViewCell::kIdentifier, indexPath));
    cell->nameLabel()->setText(Foundation::textOf(
        m_mTableViewArr.value(indexPath.row).toMap().value(QStringLiteral("productTypeName"))));
    return cell;
}

void PVMallTypeVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    getOtherLevelTypeWithTypeCode(Foundation::textOf(
        m_mTableViewArr.value(indexPath.row).toMap().value(QStringLiteral("productTypeCode"))));
}

// --- the grid ---

QVariantList PVMallTypeVC::itemsOf(int section) const {
    // For a section outside the array value() gives an invalid variant and toMap() an empty map,
    // so the index is never asserted on. The item count, the cells and the taps all read through
    // here, which keeps them on the same list.
    return Values::list(m_mCollectionViewArr.value(section).toMap(), "childProductTypeList");
}

int PVMallTypeVC::numberOfSections(CollectionView* collectionView) {
    Q_UNUSED(collectionView);
    return int(m_mCollectionViewArr.size());
}

int PVMallTypeVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(collectionView);
    return int(itemsOf(section).size());
}

CollectionViewCell* PVMallTypeVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                         const IndexPath& indexPath) {
    auto* cell =
        static_cast<PVMallTypeCollectionCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(
            PVMallTypeCollectionCell::kIdentifier, indexPath));
    cell->showItem(itemsOf(indexPath.section).value(indexPath.item()).toMap());
    return cell;
}

CollectionReusableView* PVMallTypeVC::viewForSupplementaryElementOfKind(CollectionView* collectionView,
                                                                        const QString& kind,
                                                                        const IndexPath& indexPath) {
    // Only the section header has a registered factory, so other kinds get no view.
    if (kind != CollectionView::elementKindSectionHeader()) return nullptr;
    auto* header = static_cast<PVMallTypeHeaderView*>(collectionView->dequeueReusableSupplementaryViewOfKind(
        kind, PVMallTypeHeaderView::kIdentifier, indexPath));
    header->nameLbl()->setText(Foundation::textOf(
        m_mCollectionViewArr.value(indexPath.section).toMap().value(QStringLiteral("productTypeName"))));
    return header;
}

void PVMallTypeVC::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    const QVariantMap item = itemsOf(indexPath.section).value(indexPath.item()).toMap();
    // pushToShopList passes no arguments, so the chosen type travels through this shared state and
    // has to be set before the push.
    LSRequestObj* state = LSRequestObj::defaultHelper();
    state->setProductTypeName(Foundation::textOf(item.value(QStringLiteral("productTypeName"))));
    state->setProductType(Foundation::textOf(item.value(QStringLiteral("productTypeCode"))));
    pushToShopList();
}
