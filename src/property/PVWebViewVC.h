#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

#include "platform/services/WebView.h"

// The house rent and sale page ("房屋租售"), made directly with urlSt set. Each opening reports the
// analytics event "advertising_iOS" {"url"}. The load-failure view ("网络异常，请稍后再试",
// "重新加载" loads urlSt again) shows when the busy indicator's cancel stops the load and when a
// load fails for no network (-1009) or a time-out (-1001); other failures only close the indicator.
//
// Object names for tests: "webView".
class PVWebViewVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kAnalyticsEvent = QStringLiteral("advertising_iOS");

    explicit PVWebViewVC(QObject* parent = nullptr);

    QString urlSt() const { return m_urlSt; }
    void setUrlSt(const QString& urlSt) { m_urlSt = urlSt; }

    void loadWebPageWithString(const QString& address);
    void reloadData(QAbstractButton* sender) override;
    WebView* webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void showFailure();

    QString m_urlSt;
    QPointer<WebView> m_webView;
    quint64 m_showing = 0; // the busy indicator this page put up last
};
