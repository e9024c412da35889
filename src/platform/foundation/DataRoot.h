#pragma once

#include <QString>

// The one folder under which the app keeps all of its files: user defaults, Documents/,
// Library/Caches/ and the object store. NESTWICK_HOME overrides the platform's app-data folder;
// tests give every run a fresh temporary root through setPath().
class DataRoot final {
public:
    static QString path();
    static QString documents(); // <root>/Documents, made on demand
    static QString caches();    // <root>/Library/Caches, made on demand
    static QString filePath(const QString& relative);

    static void setPath(const QString& path); // tests and the sandbox
    static void reset();                      // back to NESTWICK_HOME or the app-data folder
};
