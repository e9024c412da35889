#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

// A developers' page (scene "PVTestViewController" of "MainStoryboard", which no page opens): its
// button asks for a sub-account binding code for the fixed user "15" and house "1" ("verify/code")
// and writes "验证码获取成功" to the log when the code went out. The two fields take text and do
// nothing with it.
//
// Object names: "sarchTextFiled", "phoneTextFiled", "searchBtn".
class PVTestViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kUserId = QStringLiteral("15");
    static inline const QString kHouseId = QStringLiteral("1");

    explicit PVTestViewController(QObject* parent = nullptr);
    ~PVTestViewController() override;

    void searchAction(QAbstractButton* sender);
    void getPhoneAction(QAbstractButton* sender);
    void bindingAction(QAbstractButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<QLineEdit> m_sarchTextFiled;
    QPointer<QLineEdit> m_phoneTextFiled;
    QPointer<QPushButton> m_searchBtn;
};
