/*
 * Shows service categories in a table at the left and the merchants of the chosen category in a
 * grid at the right. Loading runs as a chain: loadData checks for a village, getAllFuWuType
 * fetches the categories, categoriesReply settles on one, and getStoreListWithVillageId fetches
 * its merchants for merchantsReply to show. Tapping a category re-enters the chain at the
 * merchants step. The village and category ids are shared by these steps and are also passed on
 * when a merchant is opened.
 */
#include "LSPVLivingServiceViewController.h"

#include "LivingServiceCollectionViewCell.h"
#include "LivingServiceTableViewCell.h"
#include "account/AccountScenes.h"
#include "account/PVchangeResidentialViewController.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"

#include <QAbstractButton>

namespace {
const QString kNoVillage = QStringLiteral("未选择小区");
const QString kComingSoon = QStringLiteral("即将上线，敬请期待");
const QString kBadData = QStringLiteral("数据异常");
const QString kReload = QStringLiteral("重新加载");

// Posts the fields to the path on the mall's JSON client with the busy indicator up; its "取消"
// cancels that request. `done` gets the reply, or failed = true.
void post(QObject* context, const QString& path, const QVariant& fields,
          std::function<void(const QVariant& reply, bool failed)> done) {
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    // The request can outlast the page. The guard turns null when the page is destroyed, and the
    // reply is then dropped instead of reaching a dead object.
    const QPointer<QObject> guard(context);
    HttpTask* request =
        client->POST(path, fields, [guard, done](const QVariant& reply, const HttpError& error) {
            // The indicator must go down before `done` runs, because `done` may start the next
            // request, as categoriesReply does, and that one puts up its own indicator. In the
            // other order this call would take down the new one.
            ProgressHUD::dismiss(guard);
            if (guard) done(reply, error.isError());
        });
    // Comes after the POST because the indicator needs the task to be able to cancel it.
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}
} // namespace

LSPVLivingServiceViewController::LSPVLivingServiceViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// The views hold the page as data source and delegate. Clearing both here keeps a view that is
// destroyed later from calling into a page that is already gone. The checks cover a page whose
// view was never loaded.
LSPVLivingServiceViewController::~LSPVLivingServiceViewController() {
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
    if (m_mCollectionView) {
        m_mCollectionView->setDataSource(nullptr);
        m_mCollectionView->setDelegate(nullptr);
    }
}

// The page's layout: the categories at the left, the merchants filling the rest.
void LSPVLivingServiceViewController::loadView() {
    auto* view = new QWidget;
    // The height leaves out the part of the screen above the content, so the lists end at the
    // screen's bottom edge.
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor::fromRgbF(0.973f, 0.973f, 0.973f)));
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(0, 0, kTableWidth, view->height());
    m_mCollectionView = new CollectionView(new CollectionViewFlowLayout, view);
    m_mCollectionView->setObjectName(QStringLiteral("mCollectionView"));
    // The grid starts exactly where the table ends and takes the remaining width, so kTableWidth
    // alone sets the split.
    m_mCollectionView->setGeometry(kTableWidth, 0, view->width() - kTableWidth, view->height());
    setView(view);
}

void LSPVLivingServiceViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_collectViewData.clear();
    // The factories are registered before the data sources are set, since the cell methods dequeue
    // by these identifiers and cast the result to the class made here.
    m_mTableView->registerCellFactory(LivingServiceTableViewCell::kIdentifier, [] {
        return static_cast<TableViewCell*>(
            Nib::load<LivingServiceTableViewCell>(QLatin1String(LivingServiceTableViewCell::kNibName)));
    });
    m_mTableView->setRowHeight(50);
    m_mTableView->setSeparatorColor(QColor::fromRgbF(0.843f, 0.843f, 0.843f));
    m_mTableView->setTableFooterView(new QWidget);
    m_mTableView->setSeparatorInset(QMargins());
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);

    m_mCollectionView->registerCellFactory(LivingServiceCollectionViewCell::kIdentifier, [] {
        return static_cast<CollectionViewCell*>(Nib::load<LivingServiceCollectionViewCell>(
            QLatin1String(LivingServiceCollectionViewCell::kNibName)));
    });
    // The cast relies on loadView having created the grid with this layout class.
    auto* layout = static_cast<CollectionViewFlowLayout*>(m_mCollectionView->collectionViewLayout());
    // The 40 points taken off equal the left and right insets of 20, so one item fills a line: a
    // grid 280 wide gets items of 240.
    layout->setItemSize(QSizeF(m_mCollectionView->width() - 40, kItemHeight));
    layout->setSectionInset(QMarginsF(20, 8, 20, 8));
    m_mCollectionView->setBackgroundColor(QColor::fromRgbF(0.973f, 0.973f, 0.973f));
    m_mCollectionView->setDataSource(this);
    m_mCollectionView->setDelegate(this);
    // Comes last because the replies, and the failure views on the way, work with the table and
    // grid set up above.
    loadData();
}

// --- loading ---

void LSPVLivingServiceViewController::hideFailure() {
    // The failure view may not exist yet, hence the check.
    if (LoadFailView* fail = loadFaildView()) fail->hide();
}

// Covers only the area right of the table, so the categories stay visible and another one can be
// tapped.
void LSPVLivingServiceViewController::showGridFailure(const QString& tips, const QString& buttonTitle) {
    const int tableWidth = m_mTableView->width();
    addloadfaildViewWithYPoint(0, tableWidth, Screen::width() - tableWidth,
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, 0, tips,
                               buttonTitle);
}

// Starts the whole chain, both on first load and after a new village was picked. Without a village
// no request is sent; the page offers the choice of one instead.
void LSPVLivingServiceViewController::loadData() {
    hideFailure();
    if (m_vid.isEmpty()) {
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, kNoVillage, kChooseVillageTitle);
        return;
    }
    getAllFuWuType();
}

// The categories are requested without any fields, so the village plays no part until the
// merchants request.
void LSPVLivingServiceViewController::getAllFuWuType() {
    const QPointer<LSPVLivingServiceViewController> self(this);
    post(this, kCategoriesPath, QVariant(), [self](const QVariant& reply, bool failed) {
        if (self) self->categoriesReply(reply, failed);
    });
}

// Handles a failed request, then a reply with another code than success, then an empty list. Each
// of these puts up a view over the page and stops before merchants are requested. The first two
// leave the earlier categories in place.
void LSPVLivingServiceViewController::categoriesReply(const QVariant& reply, bool failed) {
    const int width = Screen::width();
    const int height = Screen::height() - NavigationController::kContentTopUnderOpaqueBar;
    if (failed) {
        addloadfaildViewWithYPoint(1, width, height, 1, MallPageSupport::kNetworkError, kReload);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        addloadfaildViewWithYPoint(0, 0, width, height, 0, kBadData, QString());
        return;
    }
    m_tableViewData = Values::list(reply.toMap(), ReplyEnvelope::Data);
    // Reloading before the test for emptiness also removes old rows when the new list has none.
    m_mTableView->reloadData();
    if (m_tableViewData.isEmpty()) {
        addloadfaildViewWithYPoint(0, 0, width, height, 0, kComingSoon, QString());
        return;
    }
    // With no category given, the first one is used. Otherwise the row is looked up: with ids 7, 9
    // and 12 and a wanted "9", m_tagIndex becomes 1. A category chosen before a change of village
    // is looked up again in the same way.
    if (Foundation::textOf(m_categoryId).isEmpty()) {
        m_categoryId = m_tableViewData.first().toMap().value(QStringLiteral("id"));
        m_tagIndex = 0;
    } else {
        // An id from the opener is text; the list may give numbers: they are compared as texts.
        const QString wanted = Foundation::textOf(m_categoryId);
        for (int i = 0; i < m_tableViewData.size(); ++i) {
            if (Foundation::textOf(m_tableViewData.at(i).toMap().value(QStringLiteral("id"))) == wanted) {
                m_tagIndex = i;
                break;
            }
        }
    }
    // The index can date from before this list arrived, so it is checked against the current size.
    if (m_tagIndex >= 0 && m_tagIndex < m_tableViewData.size())
        m_mTableView->selectRowAtIndexPath(IndexPath::forRow(m_tagIndex, 0), false,
                                           TableView::ScrollPosition::Top);
    // The merchants are requested here explicitly, for the category settled above.
    getStoreListWithVillageId(m_vid, m_categoryId);
}

// Sends the village's identity fields together with the category; the reply goes to merchantsReply
// if the page still exists.
void LSPVLivingServiceViewController::getStoreListWithVillageId(const QString& villageId,
                                                                const QVariant& categoryId) {
    const QPointer<LSPVLivingServiceViewController> self(this);
    post(this, kMerchantsPath,
         IdentityFields::mallVillage(villageId, {{QStringLiteral("categoryId"), categoryId}}),
         [self](const QVariant& reply, bool failed) {
             if (self) self->merchantsReply(reply, failed);
         });
}

void LSPVLivingServiceViewController::merchantsReply(const QVariant& reply, bool failed) {
    // A retry from reloadData does not hide the failure view itself, so it comes down here, before
    // this reply decides whether a new one is needed.
    hideFailure();
    // Emptied before the outcome is looked at, so that the reload on each failure path clears the
    // grid instead of leaving another category's merchants in it.
    m_collectViewData = QVariantList();
    if (failed) {
        m_mCollectionView->reloadData();
        addloadfaildViewWithYPoint(1, Screen::width(),
                                   Screen::height() - NavigationController::kContentTopUnderOpaqueBar, 1,
                                   MallPageSupport::kNetworkError, kReload);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        m_mCollectionView->reloadData();
        showGridFailure(kBadData, QString());
        return;
    }
    const QVariantList merchants = Values::list(reply.toMap(), ReplyEnvelope::Data);
    // There is no return here: with an empty list the lines below still run, and the reload leaves
    // an empty grid under the message.
    if (merchants.isEmpty()) showGridFailure(kComingSoon, QString());
    // Appending a list to a list adds its entries one by one, not the list as a single entry.
    m_collectViewData.append(merchants);
    m_mCollectionView->reloadData();
}

// Serves both kinds of button on the failure view and tells them apart by text. Only
// kChooseVillageTitle opens the village picker; any other text, or no sender, loads the categories
// again. The button's text must therefore come from that same constant.
void LSPVLivingServiceViewController::reloadData(QAbstractButton* sender) {
    if (!sender || sender->text() != kChooseVillageTitle) {
        getAllFuWuType();
        return;
    }
    ViewController* next = Storyboard::instantiate(AccountScenes::kChangeResidential);
    auto* picker = qobject_cast<PVchangeResidentialViewController*>(next);
    // The cast gives null if the scene is of another class. Without a navigation controller
    // nothing would take the picker over, so the new controller is deleted here; deleting null
    // does nothing.
    if (!picker || !navigationController()) {
        delete next;
        return;
    }
    picker->setToVc(PVchangeResidentialViewController::kLivingServiceVC);
    navigationController()->pushViewController(picker, true);
    const QPointer<LSPVLivingServiceViewController> self(this);
    // Runs later, when the picker reports a village, so the page may be gone by then. The new id
    // is stored before loadData, which reads it and starts the chain again.
    picker->setBlock([self](const QString&, const QString& villageId) {
        if (!self) return;
        self->m_vid = villageId;
        self->loadData();
    });
}

// --- the categories ---

int LSPVLivingServiceViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_tableViewData.size());
}

TableViewCell* LSPVLivingServiceViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
    auto* cell = static_cast<LivingServiceTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(LivingServiceTableViewCell::kIdentifier, indexPath));
    // value() gives an empty variant for a row outside the list, so the label is left blank where
    // at() would fail.
    cell->nameLabel()->setText(Foundation::textOf(
        m_tableViewData.value(indexPath.row).toMap().value(QStringLiteral("categoryName"))));
    return cell;
}

// The chosen id is stored, not just sent, because opening a merchant passes it on and a later load
// of the categories uses it to find the row again.
void LSPVLivingServiceViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (m_vid.isEmpty()) {
        showGridFailure(kNoVillage, kChooseVillageTitle);
        return;
    }
    m_categoryId = m_tableViewData.value(indexPath.row).toMap().value(QStringLiteral("id"));
    getStoreListWithVillageId(m_vid, m_categoryId);
}

// --- the merchants ---

int LSPVLivingServiceViewController::numberOfItemsInSection(CollectionView*, int) {
    return int(m_collectViewData.size());
}

CollectionViewCell* LSPVLivingServiceViewController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                            const IndexPath& indexPath) {
    auto* cell =
        static_cast<LivingServiceCollectionViewCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(
            LivingServiceCollectionViewCell::kIdentifier, indexPath));
    // An index outside the list gives the cell an empty map.
    cell->showMerchant(m_collectViewData.value(indexPath.item()).toMap());
    return cell;
}

// Village and category are the page's current ones, while id, status and name come from the tapped
// record. Id and status go on as the variants the reply held, and the category is turned into
// text.
void LSPVLivingServiceViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    const QVariantMap merchant = m_collectViewData.value(indexPath.item()).toMap();
    CS_containerViewController::pushMerchant(
        navigationController(), m_vid, Foundation::textOf(m_categoryId), merchant.value(QStringLiteral("id")),
        merchant.value(QStringLiteral("status")), merchant.value(QStringLiteral("merchantName")));
}
