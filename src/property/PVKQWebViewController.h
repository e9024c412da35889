#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

#include "platform/services/WebView.h"

// The general web page, made directly: the links of red-packet coupons and merchants, and the
// business consultation ("业务咨询" as title when isFromYw is set). urlSt is loaded unchanged once
// the view has loaded; a failed load only closes the busy indicator and leaves the page blank.
//
// Object names for tests: "webView".
class PVKQWebViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVKQWebViewController(QObject* parent = nullptr);

    QString urlSt() const { return m_urlSt; }
    void setUrlSt(const QString& urlSt) { m_urlSt = urlSt; }
    bool isFromYw() const { return m_isFromYw; }
    void setIsFromYw(bool isFromYw) { m_isFromYw = isFromYw; }

    void loadWebPageWithString(const QString& address);
    WebView* webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_urlSt;
    bool m_isFromYw = false;
    QPointer<WebView> m_webView;
    quint64 m_showing = 0; // the busy indicator this page put up last
};
