#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QPushButton>

// The camera's LED help ("PVNewCamaraHelpVC", "LED指示灯状态说明"): what each state of the
// indicator light means; "sureBtnOutlet" returns to the page below.
class PVNewCamaraHelpVC final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVNewCamaraHelpVC(QObject* parent = nullptr);

    QPushButton* sureBtnOutlet() const { return m_sureBtnOutlet; }
    void sureBtnListern(QPushButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QPushButton> m_sureBtnOutlet;
};
