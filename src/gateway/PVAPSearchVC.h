#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>

class QPushButton;

// "无线家庭网关设置" (scene "PVAPSearchVC" of "NewSmartHomeStoryboard"): a page that leads to the
// gateway's settings login without a gateway address ("toAPSettingVC"); no page opens it. Its
// back button (11 × 20 points) and its cancel button pop it.
//
// Object names: "searchBtn", "cancelBtn".
class PVAPSearchVC final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVAPSearchVC(QObject* parent = nullptr);
    ~PVAPSearchVC() override;

    void cancelBtnListern(QAbstractButton* sender);
    void searchBtnListern(QAbstractButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QPushButton> m_searchBtn;
    QPointer<QPushButton> m_cancelBtn;
};
