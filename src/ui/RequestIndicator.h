#pragma once

#include <QPointer>
#include <QString>

class RequestManager;

// The busy indicator of a base-server request the resident waits for (a UserAPI operation's
// manager), in one call with the request: the platform's wait for that request
// (ProgressHUD::showWaitFor), "请稍后..." without a title, whose cancel button cancels that request
// alone (its callback then gets the cancellation error), in place of whatever the indicator
// showed. It stays until the page that started the request takes it down. A page shows no wait of
// its own before it: the request goes out in the same statement. Requests that run in the
// background (the door list, the unread counts) show none; a wait whose 取消 only closes it is
// ProgressHUD::showClosable().
class RequestIndicator final {
public:
    // The indicator's status text, also where a page waits for something else than a request.
    static inline const QString kBusyStatus = QStringLiteral("请稍后...");

    static void show(const QPointer<RequestManager>& request);
};
