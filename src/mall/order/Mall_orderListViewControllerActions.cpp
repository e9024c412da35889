// The order list's answers to what its rows, the pages it opens and the order notifications
// report: the list and its table follow each change in place.

#include "LSShoppingOrderController.h"
#include "Mall_customizeOrderMessViewController.h"
#include "Mall_orderListViewController.h"
#include "Mall_orderMessViewController.h"
#include "Mall_refoundReasonViewController.h"
#include "Mall_refundStatusViewController.h"
#include "NSStringStatus.h"
#include "OrderFields.h"
#include "OrderNotificationNames.h"
#include "OrderRowSupport.h"
#include "ServiceOrderLinks.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "payOrderViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/navigation/NavigationController.h"

#include <QPushButton>
#include <optional>

namespace {
// Keys of the result maps that rows and opened pages hand back. "index" and "section" both give a
// position in m_orderList: the standard kind shows one order per section, the other kinds one per
// row.
const QString kIndex = QStringLiteral("index");
const QString kSection = QStringLiteral("section");
const QString kUseStatus = QStringLiteral("useStatus");
const QString kDeletedUse = QStringLiteral("deleted");
const QString kId = QStringLiteral("id");

// A whole-number field of a result, or nothing when it is missing, null or no number.
std::optional<int> wholeNumber(const QVariantMap& result, const QString& key) {
    const QVariant value = result.value(key);
    // A missing key yields an invalid QVariant, so it ends here together with an explicit null.
    if (Foundation::isNil(value)) return std::nullopt;
    bool ok = false;
    // Reading through text accepts 3 and "3" alike. An empty text, "abc" or a number too large for
    // int clears `ok` and counts as nothing, so callers never take a bad value for position 0.
    const int number = value.toString().toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

// Narrowed to int so that getChangeResultDic can switch on it and the detail callbacks can compare
// it with -1 and 12.
int statusOf(const QVariant& value) {
    return int(NSStringStatus::statusValue(value));
}
} // namespace

// --- the list itself ---

int Mall_orderListViewController::placeOf(int index, const QString& idKey, const QString& id) const {
    // `index` is only a hint, the place the order had when a page or request started; the id
    // decides. If order B was opened at 2 and the order at 0 has since left, 2 no longer matches
    // and the search below finds B at 1. Callers without a hint pass -1.
    if (index >= 0 && index < m_orderList.size() &&
        Values::textOrEmpty(m_orderList.at(index).toMap(), idKey) == id)
        return index;
    // An empty id must not reach the search, where it would match the first order that has no id.
    // The hint above is still tried, so such an order can be found by its own position.
    if (id.isEmpty()) return -1;
    for (int i = 0; i < m_orderList.size(); ++i)
        if (Values::textOrEmpty(m_orderList.at(i).toMap(), idKey) == id) return i;
    return -1;
}

// Updates the screen as well as the list, so callers need no reload of their own. A position
// outside the list is ignored, and removing the last order brings up the no-data view instead of
// an empty table.
void Mall_orderListViewController::removeAt(int index) {
    if (index < 0 || index >= m_orderList.size()) return;
    m_orderList.removeAt(index);
    if (m_orderList.isEmpty())
        showNoData();
    else
        m_tableView->reloadData();
}

// Runs from callbacks that may come long after the press, hence the id beside the index; an order
// no longer listed is left alone. Confirming passes 12 and true: under 进行中 the order goes, under
// 全部 it stays and shows status 12.
void Mall_orderListViewController::changeServiceStatus(int index, const QString& id, int status,
                                                       bool leavesInProgress) {
    const int place = placeOf(index, kId, id);
    if (place < 0) return;
    if (leavesInProgress && m_currType == kInProgressFilter) {
        m_orderList.removeAt(place);
    } else {
        // toMap() gives a copy, so the changed order has to be written back to its place to take
        // effect.
        QVariantMap order = m_orderList.at(place).toMap();
        order.insert(OrderFields::kStatus, status);
        m_orderList[place] = order;
    }
    m_tableView->reloadData();
}

void Mall_orderListViewController::deleteOrderResultDic(const QVariantMap& result) {
    // The standard service detail names the order by its section, the rows by their index.
    const std::optional<int> place =
        result.contains(kSection) ? wholeNumber(result, kSection) : wholeNumber(result, kIndex);
    // When "section" is present it wins outright: if its value is unreadable, nothing is removed,
    // even when "index" holds a usable number.
    if (place) removeAt(*place);
}

std::function<void(const QVariantMap&)> Mall_orderListViewController::deleteResult() {
    // The callback may outlive the page; the QPointer turns null when the page is destroyed, where
    // a captured `this` would dangle.
    return [self = QPointer<Mall_orderListViewController>(this)](const QVariantMap& result) {
        if (self) self->deleteOrderResultDic(result);
    };
}

void Mall_orderListViewController::removeOrderWithId(const QString& orderId) {
    if (orderId.isEmpty()) return;
    // Stops at the first match, because removeAt shifts the positions behind it and the loop index
    // would then skip an order.
    for (int i = 0; i < m_orderList.size(); ++i) {
        if (Values::textOrEmpty(m_orderList.at(i).toMap(), OrderFields::kOrderId) == orderId) {
            removeAt(i);
            return;
        }
    }
}

void Mall_orderListViewController::observeOrderNotifications() {
    NotificationCenter* centre = NotificationCenter::defaultCenter();
    auto idOf = [](const Notification& note) {
        return Foundation::textOf(note.userInfo.value(OrderFields::kOrderId));
    };
    // Cancelling and deleting share one handler that looks at no filter, so a cancelled order
    // reported this way leaves the list under 全部 as well.
    for (const QString& name :
         {OrderNotificationNames::OrderCancelSuccess, OrderNotificationNames::OrderDeleteSuccess})
        centre->addObserver(this, name,
                            [this, idOf](const Notification& note) { removeOrderWithId(idOf(note)); });
    centre->addObserver(this, OrderNotificationNames::OrderSendTuiKuanSucess,
                        [this, idOf](const Notification& note) {
                            // The notification brings an id and no position, so the hint is -1 and
                            // the whole list is searched.
                            const int place = placeOf(-1, OrderFields::kOrderId, idOf(note));
                            if (place < 0) return;
                            QVariantMap order = m_orderList.at(place).toMap();
                            // Both status fields are set to the same value, and the order keeps
                            // its place under every filter.
                            order.insert(QStringLiteral("appStatus"), QStringLiteral("AR"));
                            order.insert(OrderFields::kStatus, QStringLiteral("AR"));
                            m_orderList[place] = order;
                            m_tableView->reloadData();
                        });
}

// --- product rows ---

void Mall_orderListViewController::mallOrderChangeResultDic(const QVariantMap& result) {
    const QString useStatus = Foundation::textOf(result.value(kUseStatus));
    // A missing or malformed index becomes -1 and fails the range check. The check covers every
    // "useStatus", so "pay" also needs a valid index although its order comes from "newData".
    const int index = wholeNumber(result, kIndex).value_or(-1);
    if (index < 0 || index >= m_orderList.size()) return;
    const QVariantMap order = m_orderList.at(index).toMap();
    if (useStatus == QLatin1String("cacle")) {
        const QVariant newData = result.value(QStringLiteral("newData"));
        // Under 进行中 a cancelled order leaves. Elsewhere "newData" replaces the whole entry, but
        // only if it is a map; with anything else the old order stays, so each entry remains
        // readable as a map.
        if (m_currType == kInProgressFilter)
            m_orderList.removeAt(index);
        else if (newData.typeId() == QMetaType::QVariantMap)
            m_orderList[index] = newData;
        m_tableView->reloadData();
    } else if (useStatus == QLatin1String("evaluation")) {
        LSEvaluateDetailControllor* review = LSEvaluateDetailControllor::controllerWithData(
            Values::list(order, OrderFields::kProductItems),
            Values::textOrEmpty(order, OrderFields::kOrderId), titleOfKind(Product));
        const QPointer<Mall_orderListViewController> self(this);
        // Each item the server holds reviewed is marked in the list's order at once, so that the
        // next writer opened from the row offers only the items still to review.
        const QString reviewed = Values::textOrEmpty(order, OrderFields::kOrderId);
        // Captures the order's id and not its index, since the list can reload or shift while the
        // writer is open.
        review->setItemReviewed([self, reviewed](const QString& itemId) {
            if (self) self->itemReviewed(reviewed, itemId);
        });
        review->setEvaluteALL([self](const QString& orderId) {
            if (self) self->commitSuccessWithOrderId(orderId);
        });
        if (NavigationController* nav = navigationController()) nav->pushViewController(review, true);
    } else if (useStatus == QLatin1String("pay")) {
        openPaySheet(result.value(QStringLiteral("newData")).toMap(), true);
    }
}

// `fromMall` is true for product rows and false for standard service footers; it is passed on to
// the sheet unchanged.
void Mall_orderListViewController::openPaySheet(const QVariantMap& order, bool fromMall) {
    auto* sheet = new payOrderViewController;
    const QPointer<Mall_orderListViewController> self(this);
    // After the sheet, page 1 of the kind and filter shown is loaded again: the order changed.
    sheet->setClosePayVC([self] {
        if (self) self->reloadData(nullptr);
    });
    sheet->showView(this, order, fromMall);
}

// Marks the order and each of its items as reviewed, so the stored data agrees whether it is read
// per order or per item. An id not in the list changes nothing.
void Mall_orderListViewController::commitSuccessWithOrderId(const QString& orderId) {
    const int place = placeOf(-1, OrderFields::kOrderId, orderId);
    if (place < 0) return;
    QVariantMap order = m_orderList.at(place).toMap();
    order.insert(QStringLiteral("appraisalStatus"), QStringLiteral("Y"));
    order.insert(QStringLiteral("appStatus"), QStringLiteral("C"));
    QVariantList items = Values::list(order, OrderFields::kProductItems);
    // Each item is copied out, changed and assigned back through the reference, because a map
    // inside a QVariant is not edited in place by toMap().
    for (QVariant& item : items) {
        QVariantMap reviewed = item.toMap();
        reviewed.insert(QStringLiteral("productAppraisalStatus"), QStringLiteral("Y"));
        item = reviewed;
    }
    // Written back only if the order had the key, so an order without items does not gain an empty
    // list.
    if (order.contains(OrderFields::kProductItems)) order.insert(OrderFields::kProductItems, items);
    m_orderList[place] = order;
    // Path {0, place} fits the product table, where the single section holds one row per order.
    // Reloading just that row leaves the others untouched.
    if (m_typeOrder == Product)
        m_tableView->reloadRowsAtIndexPaths({IndexPath{0, place}}, TableView::RowAnimation::None);
}

// Changes only the stored order and does not redraw the row; mallOrderChangeResultDic takes the
// items from there when it opens the next writer.
void Mall_orderListViewController::itemReviewed(const QString& orderId, const QString& itemId) {
    if (m_typeOrder != Product) return;
    const int place = placeOf(-1, OrderFields::kOrderId, orderId);
    if (place < 0) return;
    m_orderList[place] = LSEvaluateDetailControllor::withItemReviewed(m_orderList.at(place).toMap(), itemId);
}

// --- standard service footers ---

void Mall_orderListViewController::getChangeResultDic(const QVariantMap& result) {
    const int section = wholeNumber(result, kSection).value_or(-1);
    if (section < 0 || section >= m_orderList.size()) return;
    const QVariantMap order = m_orderList.at(section).toMap();
    // A missing tag becomes 0, which is neither button, so the press is ignored.
    const int tag = wholeNumber(result, QStringLiteral("tag")).value_or(0);
    // The status comes from the press, while the order itself is taken from the list.
    const int status = statusOf(result.value(OrderFields::kStatus));
    const QString id = Values::textOrEmpty(order, kId);
    if (tag == 5) {
        // Status 0 becomes -1, cancelled, and the order leaves 进行中. No request is sent from here;
        // only the list changes.
        if (status == 0)
            changeServiceStatus(section, id, -1, true);
        else if (status == 12)
            toShopListVCWithDictionary(order);
        return;
    }
    if (tag != 6) return;
    // The right button's action depends on the status: -1 and 13 buy again, 0 and 14 pay, 1 and 6
    // ask for a refund, 2 to 5 and 7 to 10 show the refund's state, 11 confirms, 12 reviews. Other
    // values do nothing.
    switch (status) {
    case -1:
    case 13:
        toShopListVCWithDictionary(order);
        break;
    case 0:
    case 14:
        openPaySheet(order, false);
        break;
    case 1:
    case 6:
        applyForRefundWithSection(section);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10: {
        auto* refund = new Mall_refundStatusViewController;
        refund->setOrderId(id);
        refund->setIsFromMall(false);
        // The page was created without a parent, so when there is no navigation controller to push
        // it on, it has to be deleted here.
        if (NavigationController* nav = navigationController())
            nav->pushViewController(refund, true);
        else
            delete refund;
        break;
    }
    case 11:
        sureServerEnd(section);
        break;
    case 12: {
        auto* comment = new Mall_SubmitCommentViewController;
        comment->setOrderDic(order);
        const QPointer<Mall_orderListViewController> self(this);
        // A review moves the order from 12 to 13 and keeps it in the list under every filter. The
        // next right press then finds 13 and buys again.
        comment->setChangeResult([self, section, id](const QVariantMap&) {
            if (self) self->changeServiceStatus(section, id, 13, false);
        });
        if (NavigationController* nav = navigationController())
            nav->pushViewController(comment, true);
        else
            delete comment;
        break;
    }
    default:
        break;
    }
}

void Mall_orderListViewController::sureServerEnd(int section) {
    if (section < 0 || section >= m_orderList.size()) return;
    // The id is read before the call, as rows may move while it waits. The order changes only when
    // the callback runs, which looks its place up again.
    const QString id = Values::textOrEmpty(m_orderList.at(section).toMap(), kId);
    const QPointer<Mall_orderListViewController> self(this);
    OrderRowSupport::postOrderCall(QStringLiteral("ci/order/standard/confirm"), id, QString(), this, this,
                                   [self, section, id] {
                                       if (self) self->changeServiceStatus(section, id, 12, true);
                                   });
}

void Mall_orderListViewController::applyForRefundWithSection(int section) {
    NavigationController* nav = navigationController();
    // Checked before the page is created, so an early return leaves nothing to delete.
    if (!nav || section < 0 || section >= m_orderList.size()) return;
    const QString id = Values::textOrEmpty(m_orderList.at(section).toMap(), kId);
    auto* reason = new Mall_refoundReasonViewController;
    reason->setOrderId(id);
    reason->setIsFromMall(false);
    const QPointer<Mall_orderListViewController> self(this);
    // Status 7 is one of those for which getChangeResultDic opens the refund status page, so the
    // next right press shows the refund instead of asking for another. The order stays listed
    // under 进行中.
    reason->setRefundBlock([self, section, id](const QVariantMap&) {
        if (self) self->changeServiceStatus(section, id, 7, false);
    });
    nav->pushViewController(reason, true);
}

// Reached from the left button at status 12 and from the right one at -1 or 13.
void Mall_orderListViewController::toShopListVCWithDictionary(const QVariantMap& order) {
    NavigationController* nav = navigationController();
    if (!nav || !ServiceOrderLinks::inSelectedVillage(this, order)) return;
    ServiceOrderLinks::openMerchant(nav, order);
}

// --- selecting an order ---

void Mall_orderListViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    NavigationController* nav = navigationController();
    if (!nav) return;
    // Standard orders each fill a section, so the row number says nothing about which order was
    // tapped; in the other kinds the row is the place.
    const int place = m_typeOrder == Standard ? indexPath.section : indexPath.row;
    if (place < 0 || place >= m_orderList.size()) return;
    const QVariantMap order = m_orderList.at(place).toMap();
    const QPointer<Mall_orderListViewController> self(this);
    if (m_typeOrder == Custom) {
        auto* detail = new Mall_customizeOrderMessViewController;
        detail->setIndex(place);
        detail->setOrderDic(order);
        const QString id = Values::textOrEmpty(order, kId);
        detail->setChangeResult([self, place, id](const QVariantMap& result) {
            if (!self) return;
            // Deletion is handled first: its result names a position to remove and must not be
            // stored as an order.
            if (Foundation::textOf(result.value(kUseStatus)) == kDeletedUse) {
                self->deleteOrderResultDic(result);
                return;
            }
            const int at = self->placeOf(place, kId, id);
            if (at < 0) return;
            // Any other change takes a custom order out of 进行中, without a look at its status.
            // Under the other filters the result replaces the entry whole, so it has to be a
            // complete order map.
            if (self->m_currType == kInProgressFilter)
                self->m_orderList.removeAt(at);
            else
                self->m_orderList[at] = result;
            self->m_tableView->reloadData();
        });
        nav->pushViewController(detail, true);
        return;
    }
    if (m_typeOrder == Standard) {
        auto* detail = new Mall_orderMessViewController;
        const QString id = Values::textOrEmpty(order, kId);
        detail->setOrderId(id);
        detail->setSection(place);
        detail->setChangeResult([self, place, id](const QVariantMap& result) {
            if (!self) return;
            if (Foundation::textOf(result.value(kUseStatus)) == kDeletedUse) {
                self->deleteOrderResultDic(result);
                return;
            }
            const int at = self->placeOf(place, kId, id);
            if (at < 0) return;
            // Cancelled (-1) or confirmed as done (12): no longer in progress.
            const int status = statusOf(result.value(OrderFields::kStatus));
            // Unlike the custom kind, the status decides here: a result with status 7 keeps its
            // place under 进行中, one with 12 leaves.
            if (self->m_currType == kInProgressFilter && (status == -1 || status == 12))
                self->m_orderList.removeAt(at);
            else
                self->m_orderList[at] = result;
            self->m_tableView->reloadData();
        });
        nav->pushViewController(detail, true);
        return;
    }
    selectProductRow(place);
}

void Mall_orderListViewController::didSelectRow(const IndexPath& indexPath, int) {
    // Only the product kind answers; in the other kinds such a tap does nothing.
    if (m_typeOrder == Product) selectProductRow(indexPath.row);
}

void Mall_orderListViewController::selectProductRow(int row) {
    NavigationController* nav = navigationController();
    if (!nav || row < 0 || row >= m_orderList.size()) return;
    const QVariantMap order = m_orderList.at(row).toMap();
    // True while 已完成 is the chosen filter. The null test matters, since without a filter bar both
    // buttons are null and would compare equal.
    const bool history = m_lastBtn && m_lastBtn == hisTypeBtn();
    // The cell may be missing or of another class; the cast then gives null and the main button
    // counts as not shown.
    auto* cell = qobject_cast<LSProductOrderCell*>(m_tableView->cellForRowAtIndexPath(IndexPath{0, row}));
    const bool mainButtonShown = cell && !cell->productBtn()->isHidden();
    auto* detail = new LSShoppingOrderController;
    detail->setOrderId(Values::textOrEmpty(order, OrderFields::kOrderId));
    detail->setInfoDic(order);
    // The two flags exclude each other, one needing 已完成 and the other its absence. An order with
    // status "W" opened under 全部 gets the pay and cancel buttons; under 已完成 it does not, and its
    // row's main button decides about the comment button.
    detail->setShouldShowCommentBtn(history && mainButtonShown);
    detail->setShouldShowPayAndCancelBtn(!history && Values::textOrEmpty(order, OrderFields::kStatus) ==
                                                         QLatin1String("W"));
    detail->setMallVC(this);
    nav->pushViewController(detail, true);
}
