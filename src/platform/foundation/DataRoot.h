#pragma once

#include <QFileDevice>
#include <QString>

// The one folder under which the app keeps all of its files: user defaults, Documents/,
// Library/Caches/ and the object store. NESTWICK_HOME overrides the platform's app-data folder;
// tests give every run a fresh temporary root through setPath().
//
// The root holds the session token and the login, so only its owner may enter it: path() makes it
// with kRootPermissions (0700) and puts any root it finds with other rights back to them. A file
// that holds such a secret itself gets kSecretFilePermissions (0600) when written.
class DataRoot final {
public:
    static constexpr QFileDevice::Permissions kRootPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    static constexpr QFileDevice::Permissions kSecretFilePermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    static QString path();
    static QString documents(); // <root>/Documents, made on demand
    static QString caches();    // <root>/Library/Caches, made on demand
    static QString filePath(const QString& relative);

    static void setPath(const QString& path); // tests and the sandbox
    static void reset();                      // back to NESTWICK_HOME or the app-data folder
};
