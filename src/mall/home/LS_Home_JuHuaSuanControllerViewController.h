#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <functional>

// The home tab's group-buy and flash-sale panel, hosted inside the home page's scroll content.
// Its rows and countdowns are not built yet: the panel tells the resident so in one line
// ("notBuiltLabel") and reports that line's height to its host on each reload.
class LS_Home_JuHuaSuanControllerViewController final : public ViewController {
    Q_OBJECT
public:
    static constexpr double kNotBuiltHeight = 44;

    // `juHuaSuanState`: YES on the group-buy page itself, NO on the home tab.
    explicit LS_Home_JuHuaSuanControllerViewController(bool juHuaSuanState, QObject* parent = nullptr);

    bool juHuaSuanState() const { return m_juHuaSuanState; }
    ViewController* myParentVC() const { return m_myParentVC; }
    void setMyParentVC(ViewController* page) { m_myParentVC = page; }
    // Told the panel's height whenever it changes.
    void setCalculateJuHuaHeight(std::function<void(double height)> callback) {
        m_calculateJuHuaHeight = std::move(callback);
    }

    // Loads the panel again and reports its height.
    void refreshDataForLSView();
    // Pauses the panel's countdown while its host is off screen (no countdown runs yet).
    void stopTimerActiviView();

protected:
    void viewDidLoad() override;

private:
    bool m_juHuaSuanState = false;
    QPointer<ViewController> m_myParentVC;
    std::function<void(double)> m_calculateJuHuaHeight;
};
