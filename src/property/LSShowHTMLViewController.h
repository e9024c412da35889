#pragma once

#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QString>

#include "platform/services/WebView.h"

// A mall page for advertisement links: advertiseUrl (kept as given) is loaded with "http://" in
// front when it does not begin with "http". "加载中.." shows at every load start; a failure shows
// "网络异常" for 1.5 s. The back button pops one page.
//
// Object names for tests: "webView".
class LSShowHTMLViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSShowHTMLViewController(QObject* parent = nullptr);

    QString advertiseUrl() const { return m_advertiseUrl; }
    void setAdvertiseUrl(const QString& advertiseUrl) { m_advertiseUrl = advertiseUrl; }
    WebView* webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    QString m_advertiseUrl;
    QPointer<WebView> m_webView;
};
