#pragma once

#include "platform/ui/navigation/Storyboard.h"
#include "shell/MLNavigationController.h"

#include <QPointer>
#include <QString>
#include <optional>

// The smart-home tab's navigation controller ("ChangeRootNavigationController" of "Main", used by
// the root tab bar for that tab) with the village tab root at its bottom. When its view loads (the
// first time the tab shows) and a village is selected, it pushes, without animation, the
// smart-home home page when the current house has a known gateway ("isAPExist" "1") and the
// add-gateway page otherwise. Later changes within an account are handled by the pages on its
// stack; when the logged-in account changes ("LoginOk" for another user, or a stack left at its
// root, as 切换账号 leaves it), or when the gateway flag changes (as the tab shows again, or while
// it shows) with the page it put there still alone over the root, it shows what a fresh load
// would show.
class ChangeRootNavigationController final : public MLNavigationController {
    Q_OBJECT
public:
    explicit ChangeRootNavigationController(QObject* parent = nullptr);
    ~ChangeRootNavigationController() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The scene a fresh load puts over the tab root; none without a selected village.
    static std::optional<SceneName> freshPageScene();
    // Makes the stack what a fresh load makes: the tab root, with the fresh page over it.
    void showFreshPage();
    // Shows what a fresh load would, when the account or its gateway changed since.
    void showFreshPageIfChanged();

    QPointer<ViewController> m_freshPage;
    std::optional<SceneName> m_freshPageScene;
    QString m_shownForUser;
};
