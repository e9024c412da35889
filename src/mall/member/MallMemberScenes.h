#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// Registers the scenes of the reviews, cards, points, wallet and addresses pages; called by the
// app's registerAllScenes().
void registerMallMemberScenes();

namespace MallMemberScenes {

using SharedScenes::kCommunityService;
using SharedScenes::kMainStoryboard;

inline const SceneName kPoints{kMainStoryboard, QStringLiteral("MY_integralMessViewController")};
inline const SceneName kPointsRules{kMainStoryboard, QStringLiteral("MY_integralRuleViewController")};
inline const SceneName kPayment{kMainStoryboard, QStringLiteral("PVNewPaymentVC")};
// The delivery addresses.
inline const SceneName kEditAddress{kCommunityService, QStringLiteral("O2O_editAddressViewController")};
inline const SceneName kEditAddressText{kCommunityService,
                                        QStringLiteral("O2O_editAdressTextViewController")};
inline const SceneName kAddressTree{kCommunityService, QStringLiteral("CS_newAddressTreeViewController")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kPoints, kPointsRules, kPayment, kEditAddress, kEditAddressText, kAddressTree};
}

} // namespace MallMemberScenes
