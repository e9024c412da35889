/*
 * Makes the shared clients on first use, each with its own body format, accepted types and
 * time-out, and turns request results into callbacks. postMethod() shows the activity indicator
 * and sends; method() hides it and picks the success or the failure callback. commitOrderMsg()
 * takes neither step and passes the raw result and error on. The two mall clients run the cookie
 * step whenever they are fetched, so callers fetch them for each request instead of keeping the
 * pointer.
 */
#include "AppHTTPClient.h"

#include "ServerAddress.h"
#include "UploadImage.h"
#include "UserAPI.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/NetworkActivityIndicator.h"

#include <memory>

namespace {

const QString kTextHtml = QStringLiteral("text/html");
const QString kTextPlain = QStringLiteral("text/plain");
const QString kApplicationJson = QStringLiteral("application/json");

// The four shared clients, made on first use; tests reset them with the other singletons.
struct SharedClients {
    // The clients are owned here. Callers get plain pointers, which they must not delete or use
    // after the singleton has been reset.
    std::unique_ptr<AppHTTPClient> smartHome;
    std::unique_ptr<AppHTTPClient> smartHomeBindAP;
    std::unique_ptr<AppHTTPClient> pravo;
    std::unique_ptr<AppHTTPClient> pravoCookie;
};

SharedClients* shared() {
    return Singleton<SharedClients>::instance();
}

std::unique_ptr<AppHTTPClient> makeClient(const QString& address, HttpClient::RequestFormat format,
                                          const QSet<QString>& extraTypes, double timeout) {
    auto client = std::make_unique<AppHTTPClient>(address);
    client->setRequestFormat(format);
    client->addAcceptableContentTypes(extraTypes);
    client->setTimeoutInterval(timeout);
    return client;
}

} // namespace

AppHTTPClient::AppHTTPClient(const QString& baseAddress, QObject* parent)
    : RequestClient(baseAddress, parent) {}

AppHTTPClient* AppHTTPClient::shareSmartHome() {
    SharedClients* clients = shared();
    // The server address is asked for only when the client is made; a client that exists already
    // is returned as it is.
    if (!clients->smartHome)
        clients->smartHome =
            makeClient(ServerAddress::smartHomeBranch(), RequestFormat::Form, {kTextHtml, kTextPlain}, 15);
    return clients->smartHome.get();
}

AppHTTPClient* AppHTTPClient::shareSmartHomeBindAP() {
    SharedClients* clients = shared();
    if (!clients->smartHomeBindAP)
        clients->smartHomeBindAP =
            makeClient(ServerAddress::cloudServer(), RequestFormat::Json, {kTextHtml}, 8);
    return clients->smartHomeBindAP.get();
}

AppHTTPClient* AppHTTPClient::sharePravo() {
    SharedClients* clients = shared();
    if (!clients->pravo)
        clients->pravo =
            makeClient(ServerAddress::mallApiServer(), RequestFormat::Form, {kTextHtml, kTextPlain}, 15);
    // Stands outside the creation check, so that it runs on every fetch and not only on the one
    // that makes the client.
    UserAPI::addCookie();
    return clients->pravo.get();
}

AppHTTPClient* AppHTTPClient::sharePravoCookie() {
    SharedClients* clients = shared();
    if (!clients->pravoCookie) {
        clients->pravoCookie = makeClient(ServerAddress::mallApiServer(), RequestFormat::Json,
                                          {kTextHtml, kTextPlain, kApplicationJson}, 15);
        // Set inside the creation check, once per client, because this header names the charset as
        // well as the type.
        clients->pravoCookie->setRequestHeader("Content-Type", "application/json;charset=UTF-8");
    }
    UserAPI::addCookie();
    return clients->pravoCookie.get();
}

// Folds the two callbacks of postMethod() into one block. A null text alone does not prove
// success: a cancelled request gives one too, together with an invalid result.
void AppHTTPClient::getSmartHomeHandleMsg(const QVariantMap& dic, const QString& network,
                                          HandleMsgBlock block) {
    shareSmartHome()->postMethod(
        network, dic,
        [block](const QVariant& result) {
            if (block) block(result, QString());
        },
        [block](const QString& failure) {
            if (block) block(QVariant(), failure);
        },
        false);
}

HttpTask* AppHTTPClient::postMethod(const QString& url, const QVariant& postDataDic, SuccessBlock completion,
                                    FailureBlock error, bool errorAlert) {
    NetworkActivityIndicator::setVisible(true);
    // The callback holds copies of the path, the fields and both blocks, since the request ends
    // after this function has returned.
    return POST(url, postDataDic,
                [this, url, postDataDic, completion, error, errorAlert](const QVariant& result,
                                                                        const HttpError& failure) {
                    if (failure) NetworkActivityIndicator::setVisible(false);
                    method(QStringLiteral("POST"), url, postDataDic, result, failure, completion, error,
                           errorAlert);
                });
}

void AppHTTPClient::method(const QString& method, const QString& requstUrl, const QVariant& parameters,
                           const QVariant& result, const HttpError& error, SuccessBlock successBlock,
                           FailureBlock errorBlock, bool errorAlert) {
    // Only the result, the error and the two blocks decide what happens here; the description of
    // the request is accepted but not used.
    Q_UNUSED(method)
    Q_UNUSED(requstUrl)
    Q_UNUSED(parameters)
    Q_UNUSED(errorAlert)
    NetworkActivityIndicator::setVisible(false);
    if (error) {
        // A cancel by the resident is no failure: no failure text for it.
        if (errorBlock) errorBlock(error.isCancelled() ? QString() : kFailureText);
        // Ends here so that a failed request never reaches the success block as well.
        return;
    }
    if (successBlock) successBlock(result);
}

void AppHTTPClient::commitOrderMsg(const QVariantMap& dic, const QList<QImage>& image, const QString& url,
                                   ResultBlock block) {
    QList<HttpFilePart> files;
    for (qsizetype i = 0; i < image.size(); ++i) {
        const QString number = QString::number(i + 1);
        // Numbers follow the position in the list, not the count of parts sent. If the second of
        // three images yields no part, the server gets img1 and img3, with no renumbering.
        if (auto part = UploadImage::jpegPart(image[i], 0.5, QStringLiteral("img") + number,
                                              QStringLiteral("image") + number + QStringLiteral(".jpg")))
            files.append(*part);
    }
    // The error goes on as it is, so the block has to tell a cancel from a failure itself, unlike
    // the callers of postMethod().
    POST(url, dic, files, [block](const QVariant& result, const HttpError& error) {
        if (block) block(result, error);
    });
}

// Works on bytes, not characters, so one letter can become several groups: "a b/é" gives
// "a+b%2F%C3%A9". A plus sign in the text becomes "%2B" and stays distinct from a space.
QString AppHTTPClient::encode(const QString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const char byte : text.toUtf8()) {
        // Where char is signed, bytes from 0x80 up are negative and the shift below would index
        // before the start of kHex; the cast prevents that.
        const auto c = static_cast<unsigned char>(byte);
        if (c == ' ') {
            out += u'+';
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '_' || c == '~') {
            out += QLatin1Char(char(c));
        } else {
            out += u'%';
            // The high half of the byte comes first, then the low half: 0xC3 gives index 12, "C",
            // and then 3, "3".
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 0xF]);
        }
    }
    return out;
}
