#pragma once

#include "shell/LSBaseViewController.h"

// The product search page: made directly, without set-up. Its search is not built yet: the page tells the
// resident that it is not there yet ("notBuiltLabel").
class LSSearchController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSSearchController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
