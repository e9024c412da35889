/*
 * Writes the app's version into the bundle and the Qt application, with an environment variable
 * able to replace the short version.
 */
#include "AppInfo.h"

#include "platform/app/Bundle.h"

#include <QCoreApplication>

void AppInfo::install() {
    // Trimmed, so a value of only spaces counts as unset.
    const QString fromEnvironment = qEnvironmentVariable(kVersionVariable).trimmed();
    const QString version = fromEnvironment.isEmpty() ? kShortVersion : fromEnvironment;
    Bundle* bundle = Bundle::mainBundle();
    bundle->setInfoDictionaryValue(QLatin1String(Bundle::ShortVersionStringKey), version);
    bundle->setInfoDictionaryValue(QLatin1String(Bundle::VersionKey), kBuildVersion);
    QCoreApplication::setApplicationVersion(version);
}
