#pragma once

#include "shell/PVBaseViewController.h"

// "积分规则" (scene "MY_integralRuleViewController" of "MainStoryboard"): how points are earned
// and used, as fixed text.
class MY_integralRuleViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("积分规则");

    explicit MY_integralRuleViewController(QObject* parent = nullptr);

protected:
    void loadView() override;
    void viewDidLoad() override;
};
