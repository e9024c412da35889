#pragma once

#include "platform/ui/controls/ActDoubt.h"
#include "platform/ui/controls/ActGate.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class AppHTTPClient;
class HttpTask;

// How a checkout tells whether a submission whose outcome it cannot know (its answer lost, its
// wait cancelled) made an order, when nothing in the order as sent names it: from what the server
// holds, never by a guess, by the app's one rule for acts in doubt (ActDoubt). The checkout reads
// the first page of the resident's orders of its kind (newest first) once before its first
// submission (readSeen()); after a submission in doubt it reads that page again: an order listed
// that was not there before, and that matches what was sent, is the one the submission made. Each
// successful read is what the next submission is checked against.
//
// The submission is the page's act: the page's gate (ActGate) reads again with reread(). A lost
// answer's wait goes on while the orders are read, and its failure is told only once they show no
// order made; a cancelled wait's read is quiet. A failed read keeps the submission in doubt.
class SubmittedOrderSearch final {
public:
    // Whether an order of the list is the one that was sent.
    using Matches = ActDoubt::Matches;
    using Read = std::function<void(bool read)>;

    // The resident's orders at `path` on the mall API server's form client: "userId", "pageNo" 1,
    // "pageSize" 10 and `filter` (the list of a kind's orders in progress, where a new one stands),
    // each order known by its "id".
    SubmittedOrderSearch(QString path, QVariantMap filter);
    // The resident's product orders in progress of the selected village, as the order list asks
    // them ("productOrders" on the JSON client: "buyerUserId", "villageId", "isHistory" "false",
    // "start" 0, "count" 10), each order known by its "orderId".
    static SubmittedOrderSearch productOrders();

    // Forgets the orders seen and any doubt (the account or village they were for changed).
    void forget() {
        m_doubt.forget();
        m_lostText.clear();
    }
    // Whether the orders before the first submission were read.
    bool knowsSeen() const { return m_doubt.knowsBefore(); }
    // A submission goes once the orders before the first one are known, so that one made by it can
    // be told: `send` at once when they are, else once they are read (under the page's wait
    // "请稍后..."); when that read fails, `unread`, and nothing is sent. Neither is called once
    // `page` has gone.
    void submitOnceSeen(const QObject* page, std::function<void()> send, std::function<void()> unread);

    // The submission that went out with `isSent` ended with its outcome unknown: its answer lost
    // (`lostText`: what is told when the orders show none made) or its wait cancelled ("").
    void inDoubt(Matches isSent, const QString& lostText);
    // The gate's read: the orders again; `settled` hears whether they were read, and then `made`
    // the order the submission in doubt made, if any (the page goes on as after its success), or
    // `none` (if any) that the orders show none made. A failed read after a lost answer tells
    // MallPageSupport::kNetworkError: whether it was made stays unknown.
    void reread(const QObject* page, ActGate::Settled settled, std::function<void(const QVariantMap&)> made,
                std::function<void()> none = {});

    // The order that a submission in doubt, sent as `isSent` recognises, made, as the orders
    // `listed` (newest first) after it tell against the orders `seen` before it, each known by
    // `idKey`: empty when none.
    static QVariantMap orderMade(const QVariantList& listed, const QVariantList& seen, const QString& idKey,
                                 const Matches& isSent);
    // The orders of a list reply ({"code" 200, "data": {"result": [...]}}), or none when the reply
    // is no such list.
    static std::optional<QVariantList> ordersIn(const QVariant& reply);
    // The orders of a product order list reply ({"code" 200, "data": [...]}), or none when the
    // reply is no such list.
    static std::optional<QVariantList> productOrdersIn(const QVariant& reply);

private:
    // How the list is asked and read: the client, the path, the fields of its first page (built at
    // each read, for the account and village of the moment), its orders in a reply, and the key
    // of an order's id.
    struct Listing {
        AppHTTPClient* (*client)() = nullptr;
        QString path;
        std::function<QVariantMap()> fields;
        std::optional<QVariantList> (*ordersIn)(const QVariant& reply) = nullptr;
        QString idKey;
    };
    explicit SubmittedOrderSearch(Listing listing);

    using Listed = std::function<void(const std::optional<QVariantList>& orders)>;
    HttpTask* read(const QObject* page, Listed listed);
    // Reads the orders listed now as those seen before the submission; `done` is not called once
    // `page` has gone. Returns the request, for the page's wait.
    HttpTask* readSeen(const QObject* page, Read done);

    Listing m_listing;
    ActDoubt m_doubt;
    QString m_lostText;
};
