#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>

class QWidget;

// What the web view asks of its engine. The engine lives in a module of its own, loaded when the
// first web page opens (see WebEngineModule): nothing here names it, so that the app and the
// libraries it starts with link none of it.
class WebEngineContent {
public:
    // What the content reports, on the main thread. Codes are the phone's URL-loading codes.
    struct Events {
        std::function<void(const QUrl& url)> started; // a load began (also one the page began itself)
        std::function<void()> progressed;             // the current load moved on
        std::function<void()> succeeded;              // also an answer with an error status
        std::function<void(int code, const QString& description)> failed;
    };
    // A message of the page's script bridge, with the address of the page that sent it.
    using BridgeReceiver = std::function<void(const QVariant& message, const QUrl& sender)>;

    virtual ~WebEngineContent() = default;

    // The widget that shows the page, a child of the parent given at creation.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void stop() = 0;
    // The shown page's title ("" without one) and text, handed to `done` unless the content has
    // gone first.
    virtual void readPage(std::function<void(const QString& title, const QString& text)> done) = 0;
    // Every page the content loads gets `appBridge.send(message)` (see WebViewBridge); an empty
    // receiver takes the bridge away.
    virtual void setBridge(BridgeReceiver receiver) = 0;
};

// The module's entry: makes the contents of web views.
class WebEngineFactory {
public:
    virtual ~WebEngineFactory() = default;
    virtual WebEngineContent* create(QWidget* parent, WebEngineContent::Events events) = 0;
};

#define NESTWICK_WEB_ENGINE_FACTORY_IID "nestwick.WebEngineFactory/1"
Q_DECLARE_INTERFACE(WebEngineFactory, NESTWICK_WEB_ENGINE_FACTORY_IID)
