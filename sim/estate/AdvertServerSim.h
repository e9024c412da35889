#pragma once

#include "sim/http/EnvelopeServerSim.h"

// The advert and wallet server: paths below "/ci", answered in the envelope
// {"code", "result" | "msg"}.
class AdvertServerSim final : public EnvelopeServerSim {
    Q_OBJECT
public:
    explicit AdvertServerSim(QObject* parent = nullptr);
};
