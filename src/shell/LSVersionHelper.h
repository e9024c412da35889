#pragma once

#include <QString>
#include <optional>

// The app's version numbers as its bundle states them.
class LSVersionHelper final {
public:
    static LSVersionHelper* defaultHelper();

    // Kind 0: the short version ("CFBundleShortVersionString"); 1: the build ("CFBundleVersion");
    // any other kind: nothing.
    std::optional<QString> getVersionNumber(qint64 kind) const;
};
