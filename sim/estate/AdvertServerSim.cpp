/*
 * Hands the base class one path root and the payload's field name.
 */
#include "sim/estate/AdvertServerSim.h"

#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"

AdvertServerSim::AdvertServerSim(QObject* parent)
    : EnvelopeServerSim({ServerPaths::AdvertCi}, ReplyEnvelope::Result, parent) {}
