#pragma once

#include "shell/LSBaseViewController.h"

// The weekly new goods, opened from the mall home's tile. Not built yet: the page tells the resident so
// ("notBuiltLabel").
class LSAwayWeakViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSAwayWeakViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
