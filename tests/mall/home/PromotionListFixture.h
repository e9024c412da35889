/*
 * Supplies the promotion list tests with a mall server whose routes each test can script and a
 * logged-in resident on a window stack. MallScript starts the server before the window, then logs
 * in and installs default freight and cart routes. Handlers run when a request arrives and read
 * the cart list at that moment, so a test changes the server's cart by editing the list. The sent
 * fields can be read back afterwards per path.
 */
#pragma once

#include "account/AccountFixture.h"
#include "mall/catalog/CatalogFixture.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "net/EndpointTable.h"
#include "platform/ui/lists/TableView.h"
#include "shell/LSBaseViewController.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "ui/LoadFailView.h"

#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

// The promotion lists (weekly new goods, top sellers) against a scripted mall API server on
// loopback: the resident 10001 in village 101, a freight rule, the cart and the lists each test
// serves.
namespace PromotionTest {

using CatalogTest::kCartIncrementPath;
using CatalogTest::kCartPath;
using CatalogTest::kCategoriesPath;
using CatalogTest::kFreightPath;
using CatalogTest::kRecommendationPath;
using CatalogTest::productCartLine;
using CatalogTest::storedCount;

enum class Answer { Ok, Refused300, DataNotMap, Dropped };

// Products "<prefix>0" ... of one kind at 10, 20, ... yuan.
inline QVariantList promotedProducts(const QString& prefix, int count) {
    // Prices are in fen, so row 2 has a productPrice of 3000, which is 30 yuan, and a marketPrice
    // of 3600.
    QVariantList rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantMap{{"productId", QString(prefix + QString::number(i))},
                            {"productName", QStringLiteral("商品%1%2").arg(prefix).arg(i)},
                            {"productPrice", 1000 * (i + 1)},
                            {"marketPrice", 1200 * (i + 1)},
                            {"listImg", QStringLiteral("/mall/%1%2.png").arg(prefix).arg(i)},
                            {"stock", 5},
                            {"isSingle", "Y"},
                            {"activitiesId", QStringLiteral("a%1").arg(i)},
                            {"skuCode", QStringLiteral("%1%2-1").arg(prefix).arg(i)}};
    return rows;
}

using AccountTest::failureTip;

// The row's cell, scrolled into view.
inline LSShopCell* shopCell(TableView* table, int row) {
    // The scroll is not animated, so the row is in place before its cell is asked for on the next
    // line.
    table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
    return qobject_cast<LSShopCell*>(table->cellForRowAtIndexPath({0, row}));
}

// The scripted server, the app's window and the resident.
class MallScript {
public:
    // The handlers below capture this. The object can be neither copied nor moved, because it
    // holds unique_ptr members and declares a destructor, so the captured pointer stays valid
    // while the server runs.
    MallScript()
        : m_mall(std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi))
        , m_stack(std::make_unique<AccountTest::Stack>()) {
        AccountTest::logInAs(QStringLiteral("10001"));
        AccountTest::selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        serve(kFreightPath, [this](const SimRequest&) {
            return answer(Answer::Ok, QVariantMap{{"freight", 500}, {"freightAmount", 9900}});
        });
        serve(kCartPath, [this](const SimRequest&) {
            return answer(Answer::Ok, QVariantMap{{"ebusiness", QVariantMap{{"cartlist", cart}}}});
        });
    }
    // The window goes first, so its pages are gone before the server they talk to stops.
    ~MallScript() {
        m_stack.reset();
        m_mall.reset();
    }

    MallApiServerSim& server() { return m_mall->server(); }
    AccountTest::Stack& stack() { return *m_stack; }

    // The payload matters only for Ok. DataNotMap still reports success, but its data is a string
    // where a map belongs.
    SimResponse answer(Answer kind, const QVariant& payload) {
        switch (kind) {
        case Answer::Ok:
            return SimResponse::json(server().successEnvelope(payload));
        case Answer::Refused300:
            return SimResponse::json(server().messageEnvelope(300, QStringLiteral("库存不足")));
        case Answer::DataNotMap:
            return SimResponse::json(server().successEnvelope(QStringLiteral("x")));
        case Answer::Dropped:
            break;
        }
        return SimResponse::drop();
    }
    void serve(const QString& path, std::function<SimResponse(const SimRequest&)> handler) {
        server().route("POST", server().fullPath(path), std::move(handler));
    }
    // The fields of every request to `path`, in arrival order.
    QList<QVariantMap> sent(const QString& path) {
        QList<QVariantMap> fields;
        // A request without form fields is read as JSON, so callers compare one kind of map for
        // both encodings.
        for (const SimRequest& request : server().requestsTo(path))
            fields << (request.form.isEmpty() ? request.json.toMap() : request.form);
        return fields;
    }

    // The server's cart lines.
    QVariantList cart{productCartLine("p0", 2, 1000, "c1"), productCartLine("x9", 1, 500, "c9")};

private:
    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<AccountTest::Stack> m_stack;
};

} // namespace PromotionTest

// The macro has to stand outside the namespace, after the enum is defined. It lets Answer be a
// column type in data-driven tests.
Q_DECLARE_METATYPE(PromotionTest::Answer)
