/*
 * Answers version queries through one shared instance, asking the main bundle anew on each call;
 * callers must handle an empty result.
 */
#include "LSVersionHelper.h"

#include "platform/app/Bundle.h"
#include "platform/foundation/Singleton.h"

LSVersionHelper* LSVersionHelper::defaultHelper() {
    return Singleton<LSVersionHelper>::instance();
}

std::optional<QString> LSVersionHelper::getVersionNumber(qint64 kind) const {
    if (kind == 0) return Bundle::mainBundle()->shortVersionString();
    if (kind == 1) return Bundle::mainBundle()->version();
    return std::nullopt;
}
