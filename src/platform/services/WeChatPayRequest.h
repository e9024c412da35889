#pragma once

#include <QString>

// A payment request to the WeChat app, filled from the server's signed pay request.
struct WeChatPayRequest {
    QString openID; // the app's application id on the WeChat open platform
    QString partnerId;
    QString prepayId;
    QString nonceStr;
    quint32 timeStamp = 0;
    QString package;
    QString sign;
};
