#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

#include "platform/services/WebView.h"

// A mall web page that takes its title from the page it shows ("document.title" after every
// finished load). urlStr is loaded unchanged. "请稍后..." shows when a load is issued (its cancel
// only closes it) and again, without cancel, at every load start (a link followed in the page);
// every failure closes it and shows the load-failure view "加载失败", whose "重新加载" loads urlStr
// again. While another page covers it, a load start or end puts nothing on the screen.
//
// Object names for tests: "webView".
class O2O_webVIewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit O2O_webVIewController(QObject* parent = nullptr);

    QString urlStr() const { return m_urlStr; }
    void setUrlStr(const QString& urlStr) { m_urlStr = urlStr; }

    void loadWebPageWithString(const QString& address);
    void reloadData(QAbstractButton* sender) override;
    WebView* webView() const { return m_webView; }

protected:
    void viewDidLoad() override;

private:
    void closeIndicator();

    QString m_urlStr;
    QPointer<WebView> m_webView;
    quint64 m_showing = 0; // the busy indicator this page put up last
};
