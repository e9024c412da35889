#pragma once

#include "shell/LSBaseViewController.h"

// The top sellers, opened from the mall home's tile. Not built yet: the page tells the resident so
// ("notBuiltLabel").
class LSTop10ViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSTop10ViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
