#include "RequestIndicator.h"

#include "net/RequestManager.h"
#include "platform/ui/controls/ProgressHUD.h"

void RequestIndicator::show(const QPointer<RequestManager>& request) {
    ProgressHUD::show(QString(), kBusyStatus, [request] {
        if (request) request->cancelAll();
    });
}
