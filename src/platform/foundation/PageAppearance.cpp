#include "PageAppearance.h"

#include <QList>
#include <QPointer>

namespace {
struct Watch {
    const QObject* page;
    QPointer<QObject> context;
    std::function<void()> appearing;
};
// Main thread only, as every page.
QList<Watch>& watches() {
    static QList<Watch> list;
    return list;
}
} // namespace

namespace PageAppearance {

void onAppearing(const QObject* page, QObject* context, std::function<void()> appearing) {
    if (!page || !context || !appearing) return;
    watches().append({page, context, std::move(appearing)});
}

void willAppear(const QObject* page) {
    watches().removeIf([](const Watch& watch) { return !watch.context; });
    // A call may add watches or end contexts: the ones of this page as they stand now, each while
    // its context lives.
    QList<Watch> due;
    for (const Watch& watch : std::as_const(watches()))
        if (watch.page == page) due.append(watch);
    for (const Watch& watch : std::as_const(due))
        if (watch.context) watch.appearing();
}

} // namespace PageAppearance
