#pragma once

#include "net/VillageReads.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

class OrderListModel;
class ViewController;

// The order list's reads: a page of ten orders of the model's kind and filter from the mall API
// server (0 "productOrders", 1 "ci/order/standard/app/list", 2 "service/custom/order/app"), page 1
// in place of the list or the next one after what it holds, under the busy indicator "请稍后..."
// over the page. Only the newest read's answer counts, and only for the village it asked for. The
// orders an answer brings go into the model; what else it tells is the page's to show (a signal
// each). A re-read reads page 1 up to the page the list had reached; one that fails keeps the list
// as it was, and the end of it is no news to the resident. A cancel is no failure: the list stays
// and nothing is told.
class OrderListLoader final : public QObject {
    Q_OBJECT
public:
    static inline const QString kNoMoreData = QStringLiteral("暂无更多数据");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static constexpr int kPageSize = 10;

    // What a reply to a list request of the kind holds: code 200 gives the orders (product orders
    // the "data" list; service orders "data"."result" read as a list, a "result" that is no list an
    // empty page, and "totalPage" when the page has orders), unless "data" is not of the kind's
    // shape; 400 is the login taken over; any other code is refused, with the server's text.
    struct Orders {
        enum class Outcome { Orders, LoginTakenOver, Refused, WrongShape };
        Outcome outcome = Outcome::Refused;
        QVariantList orders;
        std::optional<int> totalPage;
        QString message;
    };
    static Orders readOrders(int kind, const QVariant& reply);

    // The reads of `page`'s list, which they fill.
    OrderListLoader(ViewController* page, OrderListModel* model);

    // The page being shown or loaded, from 1; the page count of a service list ("totalPage").
    int currPage() const { return m_currPage; }
    int allPage() const { return m_allPage; }

    // Page 1, in place of the list.
    void reload();
    // Page 1 up to the page the list has reached.
    void reread();
    // The next page; past a service list's last page nothing is asked ("暂无更多数据").
    void loadMore();

Q_SIGNALS:
    // An answer or a failure came (or one that no longer counts): the pull controls end.
    void ended();
    // Orders went into the model.
    void shown();
    // Page 1 holds none (or could not be read as the kind's): the no-data view.
    void empty();
    // Page 1 could not be asked: the network view.
    void unreachable();
    // The server says the login was taken over.
    void takenOver();
    // A read that counts ended, with whether the server gave the list.
    void readEnded(bool read);

private:
    // One list request: the kind, the page it asks for, whether it adds to the list (a further
    // page) or replaces it (page 1), and the page the list had reached before it.
    struct PageRequest {
        int kind = 0;
        int page = 1;
        bool further = false;
        int reachedBefore = 1;
    };

    void loadPage(bool further);
    void loadNextPage();
    void handleReply(const PageRequest& request, const QVariant& reply, bool failed);
    void loadCancelled(const PageRequest& request);
    void showOrders(const PageRequest& request, const QVariantList& orders);
    void continueReread();
    // A further page that brought nothing: the list stays at the page it had reached.
    void stepBack(const PageRequest& request, const QString& message);
    void dismissWait();

    QPointer<ViewController> m_page;
    OrderListModel* m_model;
    int m_currPage = 1;
    int m_allPage = 0;
    // A re-read under way: the page it reads up to (0: none).
    int m_rereadPages = 0;
    VillageReads m_reads;
};
