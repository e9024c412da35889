/*
 * Adds routes to the mall API server for listing and deleting an account's mall messages, and for
 * the fixed pages that messages point at. Both message handlers first pass the posted id through
 * accountId() and work on the estate's message store only when it returns an account. The handlers
 * run long after serve() has returned, so mallApi, captured as a plain pointer, has to be alive
 * whenever one is called.
 */
#include "sim/mall/DemoMallMessages.h"

#include "platform/foundation/Log.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/MallApiServerSim.h"

#include <QPointer>

namespace DemoMallMessages {

namespace {
const QString kUnknownUser = QStringLiteral("用户不存在");
constexpr int kUnknownUserCode = 300;

// The pages the demo messages point at: a title and a line each.
struct Page {
    const char* path;
    const char* title;
    const char* body;
};
const Page kPages[] = {
    {"/demo/mall/spring.html", "春季焕新节", "全场家居用品满100减20，活动截至月底。"},
    {"/demo/mall/points.html", "积分兑好礼", "积分可在商城兑换生活用品，快来看看吧。"},
};

// Gives nothing for text that is not a number, an estate that is gone or an unknown account. A
// value therefore also tells the handlers that their estate pointer can be used.
std::optional<qint64> accountId(const DemoEstateServer* estate, const QVariant& uid) {
    bool ok = false;
    const qint64 id = uid.toString().toLongLong(&ok);
    if (!ok || !estate || !estate->estate().account(id)) return std::nullopt;
    return id;
}
} // namespace

void serve(DemoEstateServer* estate, MallApiServerSim* mallApi) {
    // Becomes null when the estate is destroyed, after which requests get the unknown user reply.
    QPointer<DemoEstateServer> source(estate);
    mallApi->route(
        QStringLiteral("POST"), mallApi->fullPath(QStringLiteral("users/messages")),
        [source, mallApi](const SimRequest& request) {
            const std::optional<qint64> uid = accountId(source, request.form.value(QStringLiteral("userId")));
            if (!uid) return SimResponse::json(mallApi->messageEnvelope(kUnknownUserCode, kUnknownUser));
            const QVariantList all = source->messages().mallMessagesOf(*uid, mallApi->origin());
            // A missing, non-numeric or negative start becomes 0.
            const qsizetype start = qMax(0, request.form.value(QStringLiteral("start")).toString().toInt());
            // A missing count becomes 1 and 500 becomes 100.
            const int count = qBound(1, request.form.value(QStringLiteral("count")).toString().toInt(), 100);
            // The list was copied before this, so the reply still shows the messages as they were
            // before being read.
            if (start == 0) source->messages().markMallRead(*uid);
            const QVariantMap pageResult{{QStringLiteral("content"), all.mid(start, count)},
                                         {QStringLiteral("totalElements"), all.size()}};
            return SimResponse::json(
                mallApi->successEnvelope(QVariantMap{{QStringLiteral("pageResultList"), pageResult}}));
        });
    mallApi->route(
        QStringLiteral("POST"), mallApi->fullPath(QStringLiteral("del/users/messages")),
        [source, mallApi](const SimRequest& request) {
            const std::optional<qint64> uid = accountId(source, request.form.value(QStringLiteral("userId")));
            if (!uid) return SimResponse::json(mallApi->messageEnvelope(kUnknownUserCode, kUnknownUser));
            const int removed = source->messages().clearMall(*uid);
            Log::write(QStringLiteral("demo estate: %1 mall messages of %2 deleted").arg(removed).arg(*uid));
            return SimResponse::json(mallApi->successEnvelope(QVariant()));
        },
        SimRoute::Effect::Changes);
    // Each page is built once here and its handler returns a copy.
    for (const Page& page : kPages) {
        const QString title = QString::fromUtf8(page.title);
        const SimResponse response = SimResponse::page(
            title, QStringLiteral("<h3>%1</h3><p>%2</p>").arg(title, QString::fromUtf8(page.body)));
        mallApi->route(QStringLiteral("GET"), QString::fromLatin1(page.path),
                       [response](const SimRequest&) { return response; });
    }
}

} // namespace DemoMallMessages
