#pragma once

#include "RequestClient.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// The app's shared HTTP clients, one per server role that keeps a client for the whole process:
//
// | client               | base address          | body       | accepted besides the JSON types    | time-out
// | | shareSmartHome       | base "/sh/ci"         | form       | "text/html", "text/plain"          | 15 s |
// | shareSmartHomeBindAP | cloud ":3013/"        | JSON       | "text/html"                        | 8 s | |
// sharePravo           | mall API "/api"       | form       | "text/html", "text/plain"          | 15 s     |
// | sharePravoCookie     | mall API "/api"       | JSON (*)   | "text/html", "text/plain"          | 15 s |
//
// (*) with the header "Content-Type: application/json;charset=UTF-8".
// Each is made on first use and kept. Every call of sharePravo or sharePravoCookie first runs the
// token cookie step (UserAPI::addCookie). No client looks into the reply envelope.
class AppHTTPClient final : public RequestClient {
    Q_OBJECT
public:
    using HandleMsgBlock = std::function<void(const QVariant& result, const QString& failure)>;
    using SuccessBlock = std::function<void(const QVariant& result)>;
    using FailureBlock = std::function<void(const QString& failure)>;
    using ResultBlock = std::function<void(const QVariant& result, const HttpError& error)>;

    // The text every failure of postMethod() reports.
    static inline const QString kFailureText = QStringLiteral("网络异常，请稍后再试");

    explicit AppHTTPClient(const QString& baseAddress, QObject* parent = nullptr);

    static AppHTTPClient* shareSmartHome();
    static AppHTTPClient* shareSmartHomeBindAP();
    static AppHTTPClient* sharePravo();
    static AppHTTPClient* sharePravoCookie();

    // Form POST of the fields to the path on the smart-home-branch client: (reply, null text) on
    // success, (invalid, kFailureText) on failure, (invalid, null text) when the resident cancelled
    // it.
    void getSmartHomeHandleMsg(const QVariantMap& dic, const QString& network, HandleMsgBlock block);
    // POST of the fields on this client, with the network-activity indicator shown while it runs;
    // both outcomes go through method(). Returns the running request.
    HttpTask* postMethod(const QString& url, const QVariant& postDataDic, SuccessBlock completion,
                         FailureBlock error, bool errorAlert);
    // The common completion step: hides the network-activity indicator, then calls `errorBlock`
    // with kFailureText when there is an error (a null text when the resident cancelled the
    // request: no failure to tell, RequestOutcome), or `successBlock` with the result.
    // `errorAlert` has no effect.
    void method(const QString& method, const QString& requstUrl, const QVariant& parameters,
                const QVariant& result, const HttpError& error, SuccessBlock successBlock,
                FailureBlock errorBlock, bool errorAlert);
    // Multipart POST of the fields to the path on this client, with image i (from 1) as the JPEG
    // (quality 0.5) file part "img<i>", file name "image<i>.jpg".
    void commitOrderMsg(const QVariantMap& dic, const QList<QImage>& image, const QString& url,
                        ResultBlock block);

    // The UTF-8 bytes of the text for a form body: space as "+", letters, digits and "-._~" as
    // they are, every other byte as "%XX" (upper-case hex).
    static QString encode(const QString& text);
};
