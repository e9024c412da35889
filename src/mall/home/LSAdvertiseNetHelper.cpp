/*
 * Sends the two advert queries of the selected village, which share one body layout and differ in
 * path and channel. The public methods choose those two values and move the callbacks into post,
 * which reads the village at the moment of the call and gives the request to the shared client.
 * The caller gets that client back.
 */
#include "LSAdvertiseNetHelper.h"

#include "net/AppHTTPClient.h"
#include "store/UserInfoHelper.h"

#include <QVariantMap>

namespace {
const QString kPost = QStringLiteral("POST");

AppHTTPClient* post(const QString& path, const QString& channel, MallRequest::Success success,
                    MallRequest::Failure failure) {
    // No selected village sends "" (the store answers "" then, never a null text).
    const QVariantMap body{
        {QStringLiteral("channelNum"), channel},
        {QStringLiteral("channelType"), QStringLiteral("A")},
        {QStringLiteral("contentVillage"), MallRequest::text(UserInfoHelper::share()->getSelectVillageId())}};
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    // The adverts are the village's: once another village is chosen, the request layer drops its
    // answer (RequestRule).
    MallRequest::send(client, kPost, path, body, MallRequest::split(std::move(success), std::move(failure)));
    return client;
}
} // namespace

QString LSAdvertiseNetHelper::channelCode(int position) {
    // The position is the index here, so the order matters: 0 gives "SY01", 3 gives "HSH01" and 8
    // gives "PVCS". A code inserted in the middle would shift the positions after it.
    static const QStringList codes{kHomeChannel,
                                   QStringLiteral("JJFW01"),
                                   QStringLiteral("JJFW02"),
                                   QStringLiteral("HSH01"),
                                   QStringLiteral("HSH02"),
                                   QStringLiteral("HSH03"),
                                   QStringLiteral("HSH04"),
                                   QStringLiteral("LMK01"),
                                   kMallChannel};
    // A negative or too large index gives the default instead of failing, so position 9 still
    // sends a request, with an empty channelNum.
    return codes.value(position, QString(""));
}

AppHTTPClient* LSAdvertiseNetHelper::getAdvertiseImage(int position, MallRequest::Success successResponse,
                                                       MallRequest::Failure failure) {
    return post(kAdvertsPath, channelCode(position), std::move(successResponse), std::move(failure));
}

AppHTTPClient* LSAdvertiseNetHelper::getTemplateDatas(int ignored, MallRequest::Success successResponse,
                                                      MallRequest::Failure failure) {
    Q_UNUSED(ignored);
    // The body equals that of an advert request for position 8; only the path differs.
    return post(kTemplatesPath, kMallChannel, std::move(successResponse), std::move(failure));
}
