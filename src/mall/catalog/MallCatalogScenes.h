#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// Registers the catalogue's scenes: the product lists, the categories, the product page and the
// community-service merchant pages, with their nibs and segues.
void registerMallCatalogScenes();

namespace MallCatalogScenes {

inline const SceneName kProductList{SharedScenes::kMain, QStringLiteral("Second")};
inline const SceneName kTypes{SharedScenes::kMain, QStringLiteral("LSTypesController")};
inline const SceneName kStoreDetail{SharedScenes::kCommunityService,
                                    QStringLiteral("CS_storeDetailViewController")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kProductList, kTypes, kStoreDetail};
}

} // namespace MallCatalogScenes
