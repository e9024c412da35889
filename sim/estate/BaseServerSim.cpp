/*
 * Gives the base class two path roots and the payload's field name.
 */
#include "sim/estate/BaseServerSim.h"

#include "net/ReplyEnvelope.h"
#include "net/ServerPaths.h"

BaseServerSim::BaseServerSim(QObject* parent)
    : EnvelopeServerSim({ServerPaths::BaseCi, ServerPaths::SmartHomeCi}, ReplyEnvelope::Result, parent) {}
