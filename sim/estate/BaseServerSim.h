#pragma once

#include "sim/http/EnvelopeServerSim.h"

// The base server: paths below "/ci" and its smart-home branch below "/sh/ci", answered in the
// envelope {"code", "result" | "msg"}.
class BaseServerSim : public EnvelopeServerSim {
    Q_OBJECT
public:
    explicit BaseServerSim(QObject* parent = nullptr);
};
