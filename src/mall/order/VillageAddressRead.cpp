/*
 * Posts the address read under a ticket drawn from the page's reads, and lets its answer or
 * failure through while that ticket still counts.
 */
#include "VillageAddressRead.h"

#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/VillageReads.h"
#include "platform/ui/controls/ProgressHUD.h"

#include <QPointer>
#include <utility>

HttpTask* VillageAddressRead::start(QObject* page, VillageReads& reads, const QVariantMap& fields,
                                    std::function<void(const QVariant& reply)> answered) {
    // The reads are the page's: they live as long as it does.
    const QPointer<QObject> alive(page);
    VillageReads* of = &reads;
    const VillageReads::Ticket ticket = reads.start();
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kPath, fields,
        [alive, of, ticket, answered = std::move(answered)](const QVariant& reply) {
            // The page is tested first: `of` points to reads that live as long as the page, so it
            // may be followed only after that test.
            if (alive && of->counts(ticket)) answered(reply);
        },
        [alive, of, ticket](const QString&) {
            if (alive && of->counts(ticket)) ProgressHUD::showError(MallPageSupport::kNetworkError);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
    return request;
}
