#pragma once

#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QString>

#include "platform/services/WebView.h"

// The advertisement web page: made directly, with advertiseUrl and the title set before it is
// pushed. It loads advertiseUrl ("http://" put in front when it does not begin with "http") and
// shows the busy indicator "请稍后..." while the load runs.
//
// Object names for tests: "webView".
class LSAdViewController final : public LSBaseViewController {
    Q_OBJECT
    // Set by name by the pages that open it through the scene "LSAdViewController".
    Q_PROPERTY(QString advertiseUrl READ advertiseUrl WRITE setAdvertiseUrl)
public:
    explicit LSAdViewController(QObject* parent = nullptr);

    QString advertiseUrl() const { return m_advertiseUrl; }
    void setAdvertiseUrl(const QString& advertiseUrl) { m_advertiseUrl = advertiseUrl; }
    WebView* webView() const { return m_webView; }

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_advertiseUrl;
    QPointer<WebView> m_webView;
};
