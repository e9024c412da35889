/*
 * Turns loosely typed request fields into text, whole numbers or finite numbers, and works out
 * which slice of a list a page covers. The number readers build on text(), so a repeated field is
 * treated alike throughout, and Paging builds on idField().
 */
#include "sim/estate/DemoRequestFields.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kDefaultPageSize = 10;
} // namespace

QString DemoRequestFields::text(const QVariantMap& fields, const QString& key) {
    const QVariant value = fields.value(key);
    // QVariant::toString() gives empty text for a list of several strings, so lists are unpacked
    // here; value(0) yields empty text for an empty list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().value(0);
    return value.toString();
}

// A missing field, empty text or "12a" gives no value; " 42 " gives 42.
std::optional<qint64> DemoRequestFields::idField(const QVariantMap& fields, const QString& key) {
    bool ok = false;
    const qint64 id = text(fields, key).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
}

std::optional<double> DemoRequestFields::numberField(const QVariantMap& fields, const QString& key) {
    bool ok = false;
    const double value = text(fields, key).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// With 23 records and a page size of 10, totalPage is (23 + 9) / 10 = 3 and page 3 covers indexes
// 20 up to but not including 23. Page 5 gets first = last = 23, an empty page. The lower bound of
// 1 on the size keeps the divisor above zero.
DemoRequestFields::Paging::Paging(const QVariantMap& fields, qsizetype count) {
    pageNo = qMax<qint64>(1, idField(fields, QStringLiteral("pageNo")).value_or(1));
    const qint64 pageSize =
        std::clamp<qint64>(idField(fields, QStringLiteral("pageSize")).value_or(kDefaultPageSize), 1, 100);
    totalPage = (count + pageSize - 1) / pageSize;
    first = qsizetype(qMin<qint64>(count, (pageNo - 1) * pageSize));
    last = qsizetype(qMin<qint64>(count, pageNo * pageSize));
}

QVariantMap DemoRequestFields::Paging::reply(const QVariantList& page) const {
    return {{QStringLiteral("pageNo"), pageNo},
            {QStringLiteral("totalPage"), totalPage},
            {QStringLiteral("result"), page.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(page)}};
}
