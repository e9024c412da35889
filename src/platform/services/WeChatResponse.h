#pragma once

#include <QString>

// What the WeChat app answers when it returns to this app: the kind of request it answers, an
// error code (0 success, -1 a general failure, -2 cancelled by the user) and its error text.
struct WeChatResponse {
    enum class Kind { Pay, Auth, SendMessage };

    static constexpr int Success = 0;
    static constexpr int ErrorCommon = -1;
    static constexpr int ErrorUserCancel = -2;

    Kind kind = Kind::Pay;
    int errCode = Success;
    QString errStr;
    QString returnKey; // of a pay response
    QString prepayId;  // of a pay response: the payment it answers
};
