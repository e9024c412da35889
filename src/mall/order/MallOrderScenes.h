#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// Registers the order pages' scenes: the order list, the shopping cart, the invoice form and the
// order forms.
void registerMallOrderScenes();

namespace MallOrderScenes {

inline const SceneName kReceipt{SharedScenes::kMain, QStringLiteral("LSReceiptController")};
inline const SceneName kCurrentBuy{SharedScenes::kMainStoryboard,
                                   QStringLiteral("LSCurrentBuyViewController")};
inline const SceneName kSubmitOrder{SharedScenes::kMainStoryboard,
                                    QStringLiteral("newSubmitOrderViewController")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kReceipt, kCurrentBuy, kSubmitOrder};
}

} // namespace MallOrderScenes
