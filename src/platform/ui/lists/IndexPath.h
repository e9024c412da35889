#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <compare>

class QDebug;

// The position of a row (table) or an item (collection) in a list: its section and its place in
// that section. Default-constructed it is invalid, the "no row" answer of the list views.
struct IndexPath {
    int section = -1;
    int row = -1;

    static constexpr IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    static constexpr IndexPath forItem(int item, int section) { return IndexPath{section, item}; }

    // A collection view's name for the row.
    constexpr int item() const { return row; }
    constexpr bool isValid() const { return section >= 0 && row >= 0; }

    QString toString() const; // "{section, row}"

    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

size_t qHash(const IndexPath& indexPath, size_t seed = 0) noexcept;
QDebug operator<<(QDebug debug, const IndexPath& indexPath);

Q_DECLARE_METATYPE(IndexPath)
