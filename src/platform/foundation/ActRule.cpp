/*
 * Keeps one lookup function for the whole process and asks it whether a page has begun its act. An
 * act found without one is only logged, never stopped; a null page is passed over.
 */
#include "ActRule.h"

#include "Log.h"

#include <QObject>

namespace {
std::function<bool(const QObject*)>& lookup() {
    static std::function<bool(const QObject*)> find;
    return find;
}
} // namespace

namespace ActRule {

void setGateLookup(std::function<bool(const QObject* page)> actBegun) {
    lookup() = std::move(actBegun);
}

bool actBegun(const QObject* page) {
    return page && lookup() && lookup()(page);
}

void check(const QObject* page, const QString& what) {
    if (!page || actBegun(page)) return;
    qCWarning(Log::areaOf(__FILE__), "%s %s %s", kUngatedAct, page->metaObject()->className(),
              qUtf8Printable(what));
}

} // namespace ActRule
