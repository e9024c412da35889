/*
 * Reads the phone numbers of the selected village, stores them and shows them in a grid whose
 * items dial when tapped. A read takes the village id and a ticket with it. The reply of the
 * newest ticket goes through handleReply to the store, the grid and the count line, while an
 * overtaken successful reply only updates the store. The grid draws from m_managerPhoneListArr
 * alone, so that list must be changed before each reloadData. A change of village drops the
 * running reads, empties the page and starts again.
 */
#include "LA_ContactTubeViewController.h"

#include "LA_lianXiWuYeCell.h"
#include "PropertyLook.h"
#include "WebPageSupport.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "store/House.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

#include <QLabel>
#include <QUrl>

namespace {
constexpr int kCountLineHeight = 40;
const QString kPhone = QStringLiteral("phone");

// The bind list holds a house in the village whose id has the same integer value.
bool hasBoundHouseIn(const QString& villageId) {
    // Ids are compared as numbers, so "012" and " 12" name the same village.
    const qlonglong wanted = villageId.trimmed().toLongLong();
    for (const QVariant& house : UserInfoHelper::share()->getBindInfo()) {
        const QString vid = House::fromServer(house.toMap()).villageId();
        if (!vid.isEmpty() && vid.trimmed().toLongLong() == wanted) return true;
    }
    return false;
}
} // namespace

// Empty and blank pieces are dropped but the kept ones are not trimmed: "12,, 34" gives "12" and "
// 34".
QVariantList LA_ContactTubeViewController::phonesIn(const QString& result) {
    QVariantList phones;
    for (const QString& piece : result.split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty()) phones.append(piece);
    return phones;
}

QList<QVariantMap> LA_ContactTubeViewController::keepNumbers(const QString& villageId,
                                                             const QVariant& result) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    // The old rows go before the checks, so a successful reply with a null result, or one for a
    // village without a bound house, leaves nothing stored for that village.
    store->deleteManageCenterData(villageId);
    if (Foundation::isNil(result) || !hasBoundHouseIn(villageId)) return {};
    store->saveManageCenterData(phonesIn(Foundation::textOf(result)), villageId);
    // The rows are read back from the store instead of being built from the reply, so the page
    // shows them in the store's form and order.
    return store->getManageCenterData(villageId);
}

LA_ContactTubeViewController::LA_ContactTubeViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// The grid holds this object as data source and delegate. If the grid is still alive it must let
// go of both, or it could call into a destroyed controller. If it went first, the QPointer is
// already null.
LA_ContactTubeViewController::~LA_ContactTubeViewController() {
    if (m_mCollectionView) {
        m_mCollectionView->setDataSource(nullptr);
        m_mCollectionView->setDelegate(nullptr);
    }
}

void LA_ContactTubeViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    PropertyLook::filled(view, PropertyLook::stripColor())->setGeometry(view->rect());
    m_allPhoneNumLable = PropertyLook::label(view, 13, PropertyLook::greyColor());
    m_allPhoneNumLable->setObjectName(QStringLiteral("allPhoneNumLable"));
    m_allPhoneNumLable->setGeometry(10, 0, view->width() - 20, kCountLineHeight);
    auto* layout = new CollectionViewFlowLayout;
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(8);
    m_mCollectionView = new CollectionView(layout, view);
    m_mCollectionView->setObjectName(QStringLiteral("mCollectionView"));
    m_mCollectionView->setGeometry(0, kCountLineHeight, view->width(), view->height() - kCountLineHeight);
    m_mCollectionView->setBackgroundColor(PropertyLook::stripColor());
    setView(view);
}

void LA_ContactTubeViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    // The factory is registered before the data source is set, so that a cell can be made as soon
    // as one is asked for. cellForItemAtIndexPath casts to this cell type and relies on this
    // registration.
    m_mCollectionView->registerCellFactory(LA_lianXiWuYeCell::kIdentifier,
                                           [] { return new LA_lianXiWuYeCell; });
    m_mCollectionView->setDataSource(this);
    m_mCollectionView->setDelegate(this);
    getManagerPhoneList();
    // At another village the old village's numbers leave the grid (a tap would call its office)
    // and the chosen village's are read.
    new ShownFor(
        this, ShownFor::Scope::VillageOnly,
        [this] {
            // A late answer of the old village's read is still kept for that village, not shown.
            m_reads.drop();
            // The list is reset before the reload, because numberOfItemsInSection then answers 0
            // and the old items disappear.
            m_managerPhoneListArr.reset();
            m_mCollectionView->reloadData();
            m_allPhoneNumLable->clear();
            if (LoadFailView* failure = loadFaildView()) failure->hide();
        },
        [this] { getManagerPhoneList(); });
}

void LA_ContactTubeViewController::getManagerPhoneList() {
    // The id is fixed when the request starts. The selection may change before the reply comes,
    // and the numbers must be filed under the village that was asked about.
    const QString villageId = UserInfoHelper::share()->getSelectVillageId();
    const VillageReads::Ticket ticket = m_reads.start();
    // The reply can arrive after the page is gone. The guard is null by then and no member is
    // touched.
    const QPointer<LA_ContactTubeViewController> self(this);
    RequestIndicator::show(
        UserAPI::getOrPost(0, QStringLiteral("load/village/contacts"), IdentityFields::baseVillage(villageId),
                           [self, villageId, ticket](const QVariant& reply, const HttpError& error) {
                               if (!self) {
                                   ProgressHUD::dismiss(self);
                               } else if (self->m_reads.newest(ticket)) {
                                   self->handleReply(villageId, reply, error);
                               } else if (!error && ReplyEnvelope::code(reply) == ReplyEnvelope::Success) {
                                   // Read again since (shown in another village): the answer is still its
                                   // village's numbers to keep, and the wait and the grid are the newer
                                   // read's.
                                   keepNumbers(villageId, reply.toMap().value(ReplyEnvelope::Result));
                               }
                           }));
}

// Handles the reply of the newest read only. A transport error and a reply with another code than
// Success both return before the list is changed, so the numbers and the count shown earlier stay
// as they were.
void LA_ContactTubeViewController::handleReply(const QString& villageId, const QVariant& reply,
                                               const HttpError& error) {
    if (error) {
        showFailure(WebPageSupport::kNetworkTip);
        ProgressHUD::dismiss(this);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        showFailure(QStringLiteral("数据异常"));
        ProgressHUD::dismiss(this);
        return;
    }
    ProgressHUD::dismiss(this);
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    // From here the optional holds a value even when no numbers were kept. The count line then
    // reads "共0个物业电话", which differs from the blank line before the first reply.
    m_managerPhoneListArr = keepNumbers(villageId, reply.toMap().value(ReplyEnvelope::Result));
    m_mCollectionView->reloadData();
    setAboutWuyeWithCount(m_managerPhoneListArr->size());
}

void LA_ContactTubeViewController::showFailure(const QString& tip) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, tip);
}

// The sender is not used. The new read takes a new ticket, so an earlier one still on its way no
// longer reaches the grid.
void LA_ContactTubeViewController::reloadData(QAbstractButton*) {
    getManagerPhoneList();
}

void LA_ContactTubeViewController::setAboutWuyeWithCount(qsizetype count) {
    m_allPhoneNumLable->setText(QStringLiteral("共%1个物业电话").arg(count));
}

void LA_ContactTubeViewController::managerCenterPhone(const QString& phone) {
    // A web view of no size hands the "tel:" address to the dialer, as the phone's does.
    auto* webView = new WebView(view());
    webView->resize(0, 0);
    webView->loadRequest(QUrl(QStringLiteral("tel:") + phone));
}

int LA_ContactTubeViewController::numberOfItemsInSection(CollectionView*, int) {
    // The list is absent before the first successful reply and after a change of village. Both
    // count as no items.
    return m_managerPhoneListArr ? int(m_managerPhoneListArr->size()) : 0;
}

CollectionViewCell* LA_ContactTubeViewController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                         const IndexPath& indexPath) {
    auto* cell = static_cast<LA_lianXiWuYeCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(LA_lianXiWuYeCell::kIdentifier, indexPath));
    const qsizetype count = m_managerPhoneListArr ? m_managerPhoneListArr->size() : 0;
    // With an odd count the items take four backgrounds in turn: item 0 gets "index_rect00" and
    // item 5 gets "index_rect01", as 5 % 4 is 1. With an even count the cell keeps the default one
    // that its constructor or prepareForReuse set.
    if (count % 2 == 1) cell->setBackgroundName(QStringLiteral("index_rect0%1").arg(indexPath.item() % 4));
    // The list is read without a check here, which relies on numberOfItemsInSection giving no
    // items while it is absent.
    cell->phoneLable()->setText(
        Foundation::textOf(m_managerPhoneListArr->value(indexPath.item()).value(kPhone)));
    return cell;
}

std::optional<QSizeF> LA_ContactTubeViewController::sizeForItemAtIndexPath(CollectionView*,
                                                                           CollectionViewLayout*,
                                                                           const IndexPath&) {
    // Two items fit in a row: at a screen width of 375 each is 177.5 wide, 355 together, within
    // the 359 that the side insets of 8 leave. Larger insets or spacing can push the second item
    // to the next row.
    return QSizeF(Screen::width() / 2.0 - 10, 50);
}

std::optional<QMarginsF> LA_ContactTubeViewController::insetForSectionAtIndex(CollectionView*,
                                                                              CollectionViewLayout*, int) {
    // QMarginsF takes left, top, right and bottom, so the 8s are at the sides.
    return QMarginsF(8, 0, 8, 0);
}

void LA_ContactTubeViewController::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    // The cell pointer can be null, so only the colouring depends on it and the call is made
    // either way. The white stays until the cell's prepareForReuse clears it.
    if (CollectionViewCell* cell = collectionView->cellForItemAtIndexPath(indexPath))
        cell->contentView()->setStyleSheet(QStringLiteral("background: white;"));
    managerCenterPhone(Foundation::textOf(m_managerPhoneListArr->value(indexPath.item()).value(kPhone)));
}
