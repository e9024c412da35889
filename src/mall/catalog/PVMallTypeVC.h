#pragma once

#include "shell/LSBaseViewController.h"

// The two-level product categories page: made directly. Its categories are not built yet: the page tells the
// resident that it is not there yet ("notBuiltLabel").
class PVMallTypeVC final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit PVMallTypeVC(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
