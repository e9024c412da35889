#pragma once

#include "net/UserAPI.h"
#include "platform/foundation/UserDefaults.h"
#include "sim/http/SimRequest.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QVariant>
#include <QVariantMap>

// What a (reply, error) callback was called with, how often and when.
struct CallbackRecord {
    int calls = 0;
    QVariant reply;
    HttpError error;
    qint64 elapsedMs = -1; // since the record was made

    CallbackRecord() { m_clock.start(); }
    UserAPI::Block block() {
        return [this](const QVariant& r, const HttpError& e) {
            ++calls;
            reply = r;
            error = e;
            elapsedMs = m_clock.elapsed();
        };
    }

private:
    QElapsedTimer m_clock;
};

namespace NetTestSupport {
// A logged-in user with this id and login token (no token: an empty text).
inline void storeUser(const QString& userId, const QString& token = {}) {
    QVariantMap user{{QStringLiteral("id"), userId},
                     {QStringLiteral("username"), QStringLiteral("resident")}};
    if (!token.isEmpty()) user.insert(QStringLiteral("token"), token);
    UserInfoHelper::share()->saveUserInfoWith({{QStringLiteral("user"), user}});
}

inline void storeDeviceId(const QVariant& deviceId) {
    UserDefaults::standardUserDefaults()->setObject(deviceId, UserDefaultsKeys::UserImei);
}

// The fields a request sent: its query for a GET, else its form.
inline QVariantMap receivedFields(const SimRequest& request) {
    return request.method == QLatin1String("GET") ? request.queryItems : request.form;
}

// A picture as JPEG bytes of that quality.
inline QByteArray jpeg(const QImage& image, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return data;
}
} // namespace NetTestSupport
