#pragma once

#include <QString>
#include <QStringList>

// The mall's search history: the file "SearchRecord.plist" in Documents, a property list whose
// root is an array of the keywords exactly as they were submitted, newest first, at most ten, no
// two equal (compared character by character). Written atomically; a missing or unreadable file
// (or one whose root is no array) is an empty history.
class SearchRecord final {
public:
    static constexpr int kMaxEntries = 10;
    static inline const QString kFileName = QStringLiteral("SearchRecord.plist");

    static QString path();
    // The texts of the file's array, in order (entries that are not texts are left out).
    static QStringList read();
    static void write(const QStringList& records);

    // The list with `keyword` moved to the front (put there when it is not in the list).
    static QStringList movedToFront(const QStringList& records, const QString& keyword);
    // The list with `keyword` put in front and everything after the tenth entry dropped.
    static QStringList withNewest(const QStringList& records, const QString& keyword);
};
