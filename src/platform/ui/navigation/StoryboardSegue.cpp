/*
 * Keeps one table for the whole program from a segue's identifier to a storyboard and scene, and
 * turns an identifier into a pushed page. Registration has to come before the segue is performed,
 * since an identifier not yet in the table only gives a log line. The source's place on its
 * navigation stack is checked before the destination is made, so a refused segue leaves no unused
 * page behind.
 */
#include "platform/ui/navigation/StoryboardSegue.h"

#include "platform/foundation/Log.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"

#include <QHash>
#include <utility>

namespace {
using Destination = std::pair<QString, QString>; // storyboard, scene identifier

// The table is built on the first call, so registering from another file's static initialiser
// works in any order.
QHash<QString, Destination>& segues() {
    static QHash<QString, Destination> registry;
    return registry;
}
} // namespace

void StoryboardSegue::registerSegue(const QString& identifier, const QString& storyboard,
                                    const QString& destinationIdentifier) {
    // Inserting replaces an earlier entry, so the last registration of an identifier wins.
    segues().insert(identifier, {storyboard, destinationIdentifier});
}

ViewController* StoryboardSegue::instantiateDestination(const QString& identifier) {
    const auto it = segues().constFind(identifier);
    if (it == segues().constEnd()) {
        Log::write(QStringLiteral("segue \"%1\" is not registered").arg(identifier));
        return nullptr;
    }
    return Storyboard::instantiate(it->first, it->second);
}

ViewController* StoryboardSegue::performSegueWithIdentifier(ViewController* source, const QString& identifier,
                                                            QObject* sender) {
    NavigationController* nav = source ? source->navigationController() : nullptr;
    if (!nav) {
        Log::write(QStringLiteral("segue \"%1\": the page has no navigation controller").arg(identifier));
        return nullptr;
    }
    if (!nav->isOnTop(source)) {
        // Put off until another page came on top, or the page left: not the page's to show now.
        Log::write(QStringLiteral("segue \"%1\": the page is not on top; nothing shown").arg(identifier));
        return nullptr;
    }
    ViewController* destination = instantiateDestination(identifier);
    if (!destination) return nullptr;
    StoryboardSegue segue(identifier, source, destination);
    // The source fills in the page before the navigation controller gets it. The segue lives on
    // the stack, so the hook must not keep a reference to it.
    if (auto* hook = dynamic_cast<Source*>(source)) hook->prepareForSegue(segue, sender);
    nav->pushViewController(destination, true);
    return destination;
}
