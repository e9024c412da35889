#pragma once

#include <QString>

// The fields of a product's value groups and stock-keeping entries as the mall server names them
// in its replies; the app's choice sheet reads them and the demo mall writes them, from here.
namespace MallProductFields {
inline const QString kGroups = QStringLiteral("productSpecificationsList");
inline const QString kEntries = QStringLiteral("productSpecificationsGroupList");
inline const QString kGroupName = QStringLiteral("specificationsName");
inline const QString kGroupValues = QStringLiteral("specificationsAttributeArray");
inline const QString kEntryStock = QStringLiteral("specificationsNumber");
// A cart line's or an order line's stock-keeping entry code.
inline const QString kEntryCode = QStringLiteral("specificationsCode");
} // namespace MallProductFields
