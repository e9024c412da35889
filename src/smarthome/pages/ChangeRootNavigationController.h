#pragma once

#include "platform/ui/navigation/Storyboard.h"
#include "shell/MLNavigationController.h"
#include "store/CurrentHouse.h"

#include <QPointer>
#include <QString>
#include <optional>

// The smart-home tab's navigation controller ("ChangeRootNavigationController" of "Main", used by
// the root tab bar for that tab) with the village tab root at its bottom. When its view loads (the
// first time the tab shows) and a village is selected, it pushes, without animation, the
// smart-home home page when the current house has a known gateway ("isAPExist" "1") and the
// add-gateway page otherwise.
//
// From then on it follows the current house (CurrentHouse: the account, the house, the gateway
// flag, the link): whatever its stack holds, it shows what a fresh load would show for them once
// they have changed since it last did. It does so as soon as a page of the house is on top (the
// home page, the add-gateway page) or the stack is back at its root; a house chooser on top reads
// the houses again itself, and one moving on to the house chosen is left to its move; a page the
// resident works on (a settings page, a form) keeps the tab until it goes, unless the tab comes
// back after another account or house took over. A page of the fresh scene that came on top once
// they had changed (the add-gateway page's way to the home page, the chooser's move) read them as
// it appeared and stays.
class ChangeRootNavigationController final : public MLNavigationController {
    Q_OBJECT
public:
    explicit ChangeRootNavigationController(QObject* parent = nullptr);
    ~ChangeRootNavigationController() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    enum class Moment { Changed, Appearing };
    // The state a page was shown for, with the scene a fresh load puts up for it.
    struct ShownFor {
        CurrentHouse::State house;
        std::optional<SceneName> scene;
    };
    static ShownFor now();
    // The scene a fresh load puts over the tab root; none without a selected village.
    static std::optional<SceneName> freshPageScene();
    // Makes the stack what a fresh load makes: the tab root, with the fresh page over it.
    void showFreshPage();
    // Shows what a fresh load would, when the account, the house or its gateway changed since.
    void follow(Moment moment);
    void topChanged();

    QPointer<ViewController> m_freshPage;
    ShownFor m_shown;
    QPointer<ViewController> m_top;
    ShownFor m_topArrived;
    bool m_followPending = false;
};
