#pragma once

#include "shell/LSBaseViewController.h"

// The group-buy page (state NO) or the evening flash sale (state YES), opened from the mall
// home. Not built yet: the page tells the resident so ("notBuiltLabel").
class LSJuHuaSuanController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSJuHuaSuanController(bool juHuaSuanState, QObject* parent = nullptr);

    bool juHuaSuanState() const { return m_juHuaSuanState; }

protected:
    void viewDidLoad() override;

private:
    bool m_juHuaSuanState;
};
