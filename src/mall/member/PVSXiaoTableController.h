#pragma once

#include "shell/PVBaseViewController.h"

// "已失效": the used and expired cards. It stands in for its page, which is not built yet, and
// says so.
class PVSXiaoTableController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("已失效");

    explicit PVSXiaoTableController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};
