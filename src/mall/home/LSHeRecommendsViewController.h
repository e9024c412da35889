#pragma once

#include "shell/LSBaseViewController.h"

// The recommended goods, opened from the mall home's tile. Not built yet: the page tells the resident so
// ("notBuiltLabel").
class LSHeRecommendsViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSHeRecommendsViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
