#pragma once

#include "shell/MLNavigationController.h"

// The smart-home tab's navigation controller ("ChangeRootNavigationController" of "Main", used by
// the root tab bar for that tab) with the village tab root at its bottom. When its view loads (the
// first time the tab shows) and a village is selected, it pushes, without animation, the
// smart-home home page when the current house has a known gateway ("isAPExist" "1") and the
// add-gateway page otherwise. Later changes are handled by the pages on its stack.
class ChangeRootNavigationController final : public MLNavigationController {
    Q_OBJECT
public:
    explicit ChangeRootNavigationController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
