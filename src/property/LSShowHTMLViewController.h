#pragma once

#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QString>

#include "platform/services/WebView.h"

// A mall page for advertisement links: advertiseUrl (kept as given) is loaded with "http://" in
// front when it does not begin with "http". "加载中.." shows at every load start, without cancel,
// and closes when the load ends or the page has disappeared; a failure shows "网络异常" for 1.5 s.
// While another page covers it, a load start or failure puts nothing on the screen. The back
// button pops one page.
//
// Object names for tests: "webView".
class LSShowHTMLViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kLoading = QStringLiteral("加载中..");
    static inline const QString kNetworkError = QStringLiteral("网络异常");
    static constexpr double kErrorSeconds = 1.5;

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
    quint64 m_showing = 0; // the busy indicator this page put up last
};
