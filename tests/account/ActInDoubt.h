#pragma once

#include "HudRecorder.h"
#include "sim/http/EnvelopeServerSim.h"

#include <QTest>
#include <algorithm>

// An act whose wait the resident cancels (取消) while the server acts on it, or before the server
// has handled it, as the acts-in-doubt tests of the account and property pages stage it.
namespace ActInDoubt {

// The act's answer is kept back once the server acted on it (`acted`); otherwise the act is never
// handled (a silent script, which cancel() clears, so that the next act is handled).
inline void hold(EnvelopeServerSim& server, const QString& path, bool acted) {
    if (acted)
        server.setAfterHandling(server.fullPath(path), SimResponse::Mode::Silent, 0, 1);
    else
        server.setReply(path, SimResponse::silent());
}

// Waits for the act's `sent`th request and its busy indicator, and taps 取消 on it.
inline void cancel(EnvelopeServerSim& server, const QString& path, int sent) {
    QTRY_COMPARE(server.requestsTo(path).size(), sent);
    QTRY_VERIFY(ProgressHUD::hasCancel());
    QVERIFY(ProgressHUD::pressCancel());
    server.clearScript(path);
}

// Whether the busy indicator told a failure (an error message).
inline bool toldFailure(const HudRecorder& hud) {
    return std::any_of(hud.shown.cbegin(), hud.shown.cend(), [](const HudRecorder::Shown& shown) {
        return shown.kind == ProgressHUD::Kind::Error;
    });
}

} // namespace ActInDoubt
