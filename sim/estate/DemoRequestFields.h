#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// How the demo estate's answers read a request's fields (the query items and form fields in one
// map) and cut their lists into pages.
class DemoRequestFields {
public:
    // A request field as text; a repeated field gives its first value.
    static QString text(const QVariantMap& fields, const QString& key);
    static std::optional<qint64> idField(const QVariantMap& fields, const QString& key);
    static std::optional<double> numberField(const QVariantMap& fields, const QString& key);

    // A page of a list: "pageNo" from 1, "pageSize" (10 when not given, at most 100), the page count
    // and the indexes the page holds.
    struct Paging {
        qint64 pageNo = 1;
        qint64 totalPage = 0;
        qsizetype first = 0;
        qsizetype last = 0;
        Paging(const QVariantMap& fields, qsizetype count);
        // {"pageNo", "totalPage", "result": the page's records, or null when it holds none}.
        QVariantMap reply(const QVariantList& page) const;
    };
};
