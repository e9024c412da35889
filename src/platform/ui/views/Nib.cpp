/*
 * Keeps a table from name to view factory; load() looks up the factory, runs it and passes the new
 * view to the storyboard hook.
 */
#include "platform/ui/views/Nib.h"

#include "platform/foundation/Log.h"
#include "platform/ui/navigation/Storyboard.h"

#include <QHash>
#include <QWidget>

namespace {
// Created on first use, so registration works even during static initialization.
QHash<QString, Nib::Factory>& nibFactories() {
    static QHash<QString, Nib::Factory> nibs;
    return nibs;
}
} // namespace

void Nib::registerNib(const QString& name, Factory factory) {
    nibFactories().insert(name, std::move(factory));
}

QWidget* Nib::load(const QString& name) {
    auto it = nibFactories().constFind(name);
    // Calling an empty std::function would throw, so it counts as unknown.
    if (it == nibFactories().constEnd() || !*it) {
        Log::write(QStringLiteral("Nib: no nib named \"%1\"").arg(name));
        return nullptr;
    }
    QWidget* view = (*it)();
    if (!view) {
        Log::write(QStringLiteral("Nib: \"%1\" made no view").arg(name));
        return nullptr;
    }
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}
