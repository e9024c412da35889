/*
 * Collects the tasks of a request manager, or none if it is gone, for the HUD to wait on.
 */
#include "RequestIndicator.h"

#include "net/RequestManager.h"
#include "platform/ui/controls/ProgressHUD.h"

void RequestIndicator::show(const QPointer<RequestManager>& request) {
    QList<Cancellable*> waited;
    if (request)
        for (HttpTask* task : request->tasks())
            waited.append(task);
    ProgressHUD::showWaitFor(waited, kBusyStatus);
}
