#pragma once

#include <QString>
#include <QStringList>

class WebEngineFactory;

// The module that holds the web view's engine ("nestwick-webengine"), loaded on first use from
// the app's own folder, else from the build folder it was built in (for the tests). Loaded once
// and kept for the rest of the run.
namespace WebEngineModule {

// The module's factory, loaded now when it was not yet; nullptr when it cannot be loaded (then
// `error` tells why).
WebEngineFactory* factory(QString* error = nullptr);

// The folders searched, in order. Setting them forgets a factory found before (tests).
QStringList searchPaths();
void setSearchPaths(const QStringList& paths);

} // namespace WebEngineModule
