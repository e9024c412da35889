#pragma once

#include <QString>
#include <QVariantMap>

class NavigationController;
class ViewController;

// What the standard service order list and detail share to buy an order's services again: the
// village check (an order of another village only asks whether to switch) and the merchant page,
// reused when one is below on the stack.
namespace ServiceOrderLinks {

inline const QString kVillageAlertTitle = QStringLiteral("温馨提示");
inline const QString kOtherVillage = QStringLiteral("该商品不属于本小区，是否进行小区切换?");
inline const QString kSwitchTitle = QStringLiteral("切换");

// True when "%@" of the order's "villageId" is the selected village. Otherwise `page` asks
// whether to switch ("取消" does nothing, "切换" pushes the village chooser
// "MyResidentialViewController") and the answer is false.
bool inSelectedVillage(ViewController* page, const QVariantMap& order);

// The merchant page of the order's "merchantId" and "merchantName" (its first category): the
// first one on the stack from the root up is set up for it and popped back to (it reads its
// cart and products again as it comes back on screen); else a new one is pushed.
void openMerchant(NavigationController* navigation, const QVariantMap& order);

} // namespace ServiceOrderLinks
