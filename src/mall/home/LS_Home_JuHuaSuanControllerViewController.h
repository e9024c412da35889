#pragma once

#include "LSJuHuaSuanCore.h"

#include <functional>

// The home tab's group-buy and flash-sale panel, hosted inside the home page's scroll content. It
// is the group-buy page's core with the panel's own ways: quiet loads that pause the countdown
// until a load brings products, a table that does not scroll, 353-point failure views, its height
// reported to its host (calculateJuHuaHeight), and every push and the login page through its host
// (myParentVC), since the panel is on no navigation stack. Its countdown lives as long as the
// home tab.
class LS_Home_JuHuaSuanControllerViewController final : public LSJuHuaSuanCore {
    Q_OBJECT
public:
    static constexpr double kFailViewHeight = 353;
    static constexpr double kEmptyHeight = 400;

    // `juHuaSuanState`: the promotion shown first (the home tab passes false: the group buy).
    explicit LS_Home_JuHuaSuanControllerViewController(bool juHuaSuanState, QObject* parent = nullptr);

    ViewController* myParentVC() const { return m_myParentVC; }
    void setMyParentVC(ViewController* page) { m_myParentVC = page; }
    // Told the panel's height whenever the panel is refreshed.
    void setCalculateJuHuaHeight(std::function<void(double height)> callback) {
        m_calculateJuHuaHeight = std::move(callback);
    }

    // Loads the current promotion again.
    void refreshDataForLSView();
    // Does nothing: the countdown goes on while the home tab is hidden.
    void stopTimerActiviView() {}
    // The panel's height for `list` (400 when empty, else 45 or 87 plus its rows), told to the host.
    void controllerViewHeightWithArry(const QVariantList& list);
    // Buy now of an 8 pm row, behind the login gate.
    void goToBuyShop(QAbstractButton* button);

protected:
    ViewController* hostPage() override { return m_myParentVC; }
    void eightBuyAction(QAbstractButton* button) override { goToBuyShop(button); }
    void refreshed() override;

private:
    QPointer<ViewController> m_myParentVC;
    std::function<void(double)> m_calculateJuHuaHeight;
};
