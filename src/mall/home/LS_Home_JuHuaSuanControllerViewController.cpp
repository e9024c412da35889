/*
 * Fixes the choices that set this panel apart within the shared core, and turns the current
 * promotion's list into a height for the host. A reload goes through the core's changeCurrentState
 * with the state already in force, and the refreshed hook measures the list that belongs to that
 * state.
 */
#include "LS_Home_JuHuaSuanControllerViewController.h"

namespace {
JuHuaSuanPolicy panelPolicy() {
    JuHuaSuanPolicy policy;
    policy.busyOnLoad = false;
    policy.timerRunsOnlyAfterGoodLoad = true;
    policy.emptyGroupBuyClearsLists = true;
    policy.failViewHeight = LS_Home_JuHuaSuanControllerViewController::kFailViewHeight;
    policy.lineMovesFirst = true;
    policy.addShowsBusy = true;
    policy.isPage = false;
    return policy;
}
} // namespace

LS_Home_JuHuaSuanControllerViewController::LS_Home_JuHuaSuanControllerViewController(bool juHuaSuanState,
                                                                                     QObject* parent)
    : LSJuHuaSuanCore(juHuaSuanState, panelPolicy(), parent) {}

void LS_Home_JuHuaSuanControllerViewController::refreshDataForLSView() {
    loadViewIfNeeded();
    changeCurrentState(currentState());
}

void LS_Home_JuHuaSuanControllerViewController::refreshed() {
    controllerViewHeightWithArry(currentState() == kEight ? dataArrForEight() : dataArrForHaoTuan());
}

void LS_Home_JuHuaSuanControllerViewController::controllerViewHeightWithArry(const QVariantList& list) {
    // Three rows come to 87 + 3 × rowHeight() in the kEight state and to 45 + 3 × rowHeight() in
    // the other.
    const double height = list.isEmpty()
                              ? kEmptyHeight
                              : (currentState() == kEight ? 87 : 45) + double(list.size()) * rowHeight();
    if (m_calculateJuHuaHeight) m_calculateJuHuaHeight(height);
}

void LS_Home_JuHuaSuanControllerViewController::goToBuyShop(QAbstractButton* button) {
    // A true result from loginGate() ends the tap here, so buyEight is not reached.
    if (loginGate()) return;
    buyEight(button);
}
