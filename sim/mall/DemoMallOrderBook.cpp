/*
 * Reads whole numbers from request fields and cuts order lists into numbered pages, replacing
 * unusable page values with defaults.
 */
#include "sim/mall/DemoMallOrderBook.h"

#include "sim/http/SimRequest.h"

#include <cmath>

namespace DemoMallOrders {

int number(const SimRequest& request, const char* name, int fallback) {
    bool ok = false;
    const int value = request.formOrJsonField(name).toInt(&ok);
    return ok ? value : fallback;
}

QVariantMap servicePage(const QVariantList& orders, int pageNo, int pageSize) {
    pageSize = pageSize > 0 ? pageSize : 10;
    pageNo = qMax(1, pageNo);
    // 25 orders at 10 a page give 3 pages; an empty list gives 0.
    const int totalPage = int(std::ceil(double(orders.size()) / pageSize));
    return {{QStringLiteral("result"), orders.mid(qint64(pageNo - 1) * pageSize, pageSize)},
            {QStringLiteral("totalPage"), totalPage}};
}

} // namespace DemoMallOrders
