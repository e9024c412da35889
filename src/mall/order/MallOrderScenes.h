#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// Registers the order pages' scenes: the order list, the shopping cart, the invoice form, the
// order forms and the refund reason panel (which no page opens: it opens on its own, presented).
void registerMallOrderScenes();

namespace MallOrderScenes {

inline const SceneName kReceipt{SharedScenes::kMain, QStringLiteral("LSReceiptController")};
inline const SceneName kCurrentBuy{SharedScenes::kMainStoryboard,
                                   QStringLiteral("LSCurrentBuyViewController")};
inline const SceneName kSubmitOrder{SharedScenes::kMainStoryboard,
                                    QStringLiteral("newSubmitOrderViewController")};
inline const SceneName kCancelReason{SharedScenes::kMainStoryboard, QStringLiteral("Mall_cancleOrderAlert")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kReceipt, kCurrentBuy, kSubmitOrder, kCancelReason};
}

} // namespace MallOrderScenes
