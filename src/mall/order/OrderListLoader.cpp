#include "OrderListLoader.h"

#include "OrderListModel.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "store/UserInfoHelper.h"
#include "ui/StatusMessage.h"

namespace {
AppHTTPClient* clientOfKind(int kind) {
    return kind == OrderListModel::Product ? AppHTTPClient::sharePravoCookie() : AppHTTPClient::sharePravo();
}
} // namespace

OrderListLoader::OrderListLoader(ViewController* page, OrderListModel* model)
    : QObject(page)
    , m_page(page)
    , m_model(model) {}

OrderListLoader::Orders OrderListLoader::readOrders(int kind, const QVariant& reply) {
    Orders read;
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        read.outcome = Orders::Outcome::LoginTakenOver;
        return read;
    }
    if (code != ReplyEnvelope::Success) {
        read.message = ReplyEnvelope::message(reply);
        return read;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    const QMetaType::Type shape =
        kind == OrderListModel::Product ? QMetaType::QVariantList : QMetaType::QVariantMap;
    if (data.typeId() != shape) {
        read.outcome = Orders::Outcome::WrongShape;
        return read;
    }
    read.outcome = Orders::Outcome::Orders;
    if (kind == OrderListModel::Product) {
        read.orders = data.toList();
        return read;
    }
    // A "result" that is no list reads as an empty page.
    read.orders = Values::list(data.toMap(), "result");
    if (!read.orders.isEmpty())
        read.totalPage =
            Numbers::clampToInt(Numbers::saturatedInteger(data.toMap().value(QStringLiteral("totalPage"))));
    return read;
}

void OrderListLoader::reload() {
    m_rereadPages = 0;
    m_currPage = 1;
    loadPage(false);
}

void OrderListLoader::reread() {
    m_rereadPages = qMax(1, m_currPage);
    m_currPage = 1;
    loadPage(false);
}

void OrderListLoader::loadMore() {
    m_rereadPages = 0;
    loadNextPage();
}

void OrderListLoader::loadNextPage() {
    if (m_model->kind() != OrderListModel::Product && m_allPage < m_currPage + 1) {
        // Past the last page: nothing is asked; the page shown stays the current one.
        StatusMessage::show(kNoMoreData);
        Q_EMIT ended();
        return;
    }
    loadPage(true);
}

void OrderListLoader::loadPage(bool further) {
    PageRequest request;
    request.kind = m_model->kind();
    request.further = further;
    request.reachedBefore = m_currPage;
    // A further page starts with the first order the list does not hold: the orders it dropped (a
    // cancel under 进行中, a deletion) have left the server's list too, so counting pages would
    // skip as many. Product orders are asked from that place; service orders come by page number,
    // the page that holds it (the orders of it already held are not added again).
    const int held = further ? m_model->count() : 0;
    if (further) m_currPage = request.kind == OrderListModel::Product ? m_currPage + 1 : held / kPageSize + 1;
    request.page = m_currPage;
    const VillageReads::Ticket ticket = m_reads.start();
    const int filter = m_model->filter();
    const QString userId = UserInfoHelper::share()->getUserId();
    QString path;
    QVariantMap fields;
    if (request.kind == OrderListModel::Product) {
        static const char* const isHistory[] = {"", "false", "true"};
        path = QStringLiteral("productOrders");
        fields = IdentityFields::productOrdersBuyer(
            userId, IdentityFields::mallVillageNow(
                        {{QStringLiteral("isHistory"),
                          QString::fromLatin1(filter >= 0 && filter <= 2 ? isHistory[filter] : "")},
                         {QStringLiteral("start"), held},
                         {QStringLiteral("count"), kPageSize}}));
    } else {
        const bool standard = request.kind == OrderListModel::Standard;
        path = standard ? QStringLiteral("ci/order/standard/app/list") : QStringLiteral("service/custom/order/app");
        fields = IdentityFields::mallUser(userId, {{standard ? QStringLiteral("listType") : QStringLiteral("type"), filter},
                                                   {QStringLiteral("pageNo"), request.page},
                                                   {QStringLiteral("pageSize"), kPageSize}});
    }
    const QPointer<OrderListLoader> self(this);
    HttpTask* read = MallRequest::send(
        clientOfKind(request.kind), QStringLiteral("POST"), path, fields,
        [self, ticket, request](const QVariant& reply, const FailedRequest& failure) {
            // Only the newest request's answer is shown: an older one may be of another kind,
            // filter or village.
            if (!self) return;
            if (!self->m_reads.counts(ticket)) {
                Q_EMIT self->ended();
                return;
            }
            if (failure.error.isCancelled())
                self->loadCancelled(request);
            else
                self->handleReply(request, reply, failure.isFailure());
            if (self)
                Q_EMIT self->readEnded(!failure.isFailure() && ReplyEnvelope::code(reply) == ReplyEnvelope::Success);
        });
    ProgressHUD::showWaitFor({read}, MallPageSupport::kBusy);
}

void OrderListLoader::dismissWait() {
    if (m_page) ProgressHUD::dismiss(m_page);
}

void OrderListLoader::loadCancelled(const PageRequest& request) {
    Q_EMIT ended();
    dismissWait();
    if (request.further)
        m_currPage = request.reachedBefore;
    else if (m_rereadPages > 0)
        m_currPage = m_rereadPages;
    m_rereadPages = 0;
}

void OrderListLoader::handleReply(const PageRequest& request, const QVariant& reply, bool failed) {
    Q_EMIT ended();
    const Orders read = failed ? Orders{} : readOrders(request.kind, reply);
    const bool orders = !failed && read.outcome == Orders::Outcome::Orders;
    if (m_rereadPages > 0 && !orders && read.outcome != Orders::Outcome::LoginTakenOver) {
        // A re-read that fails leaves the list as it was (all of it, or the pages read again).
        m_currPage = request.further ? request.reachedBefore : m_rereadPages;
        m_rereadPages = 0;
        dismissWait();
        return;
    }
    if (failed) {
        dismissWait();
        if (!request.further)
            Q_EMIT unreachable();
        else
            stepBack(request, MallPageSupport::kNetworkError);
        return;
    }
    const bool laterProductPage = request.kind == OrderListModel::Product && request.further;
    switch (read.outcome) {
    case Orders::Outcome::LoginTakenOver:
        m_rereadPages = 0;
        dismissWait();
        Q_EMIT takenOver();
        return;
    case Orders::Outcome::Refused:
        // As an empty page, except that a later page of product orders shows the server's text.
        if (laterProductPage)
            stepBack(request, read.message);
        else
            showOrders(request, {});
        return;
    case Orders::Outcome::WrongShape:
        if (laterProductPage) {
            stepBack(request, kNoMoreData);
            return;
        }
        StatusMessage::show(kUpdating);
        if (request.kind == OrderListModel::Product) Q_EMIT empty();
        return;
    case Orders::Outcome::Orders:
        if (read.totalPage) m_allPage = *read.totalPage;
        showOrders(request, read.orders);
        return;
    }
}

// Orders of a page, or an empty page: page 1 shows the no-data view, a further page steps back.
void OrderListLoader::showOrders(const PageRequest& request, const QVariantList& orders) {
    const QVariantList added = request.further ? m_model->newOrders(orders) : orders;
    if (added.isEmpty()) {
        if (!request.further) {
            dismissWait();
            m_rereadPages = 0;
            Q_EMIT empty();
        } else {
            stepBack(request, kNoMoreData);
        }
        return;
    }
    dismissWait();
    if (!request.further) m_model->clear();
    m_model->append(added);
    Q_EMIT shown();
    continueReread();
}

// A re-read goes on page by page up to the page the list had reached.
void OrderListLoader::continueReread() {
    if (m_rereadPages > m_currPage && (m_model->kind() == OrderListModel::Product || m_currPage < m_allPage)) {
        loadNextPage();
        return;
    }
    m_rereadPages = 0;
}

void OrderListLoader::stepBack(const PageRequest& request, const QString& message) {
    m_currPage = request.reachedBefore;
    // The end of a re-read is no news to the resident.
    if (m_rereadPages > 0)
        m_rereadPages = 0;
    else
        StatusMessage::show(message);
}
