/*
 * Keeps the secret names in one function, from which registerWithLog() passes them on.
 */
#include "SecretMembers.h"

#include "platform/foundation/Log.h"

QStringList SecretMembers::gateway() {
    return {QStringLiteral("PW"), QStringLiteral("NP"), QStringLiteral("KY")};
}

void SecretMembers::registerWithLog() {
    Log::addSecretNames(gateway());
}
