#include "RequestIndicator.h"

#include "net/RequestManager.h"
#include "net/UserAPI.h"
#include "platform/ui/controls/ProgressHUD.h"

void RequestIndicator::show(const QPointer<RequestManager>& request) {
    ProgressHUD::show(QString(), UserAPI::kBusyStatus, [request] {
        if (request) request->cancelAll();
    });
}
