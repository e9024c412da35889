#pragma once

#include "HouseGate.h"
#include "account/FEPopupMenuController.h"
#include "shell/LSBaseViewController.h"
#include "shell/PVCustomTitleView.h"

#include <QPointer>

class QAbstractButton;
class QPushButton;

// The life-services tab's root page ("LSLivingViewController" of "Main"). So far it offers the
// estate shortcuts: complaints ("PVComplaintViewController"), repairs ("RepairVC") and opinion
// polls ("AdviceVC" of "MainStoryboard"). Logged out each brings the login page, without a bound
// house the status message "请先绑定小区". The login state is read each time the page is about to
// be shown. The express shortcut opens the estate office's phone list once logged in (else the
// login page). Its title bar (PVCustomTitleView) opens the user-centre drawer, which a drag from the
// left edge opens too.
//
// Object names: "compliantShortcut", "repairShortcut", "adviceShortcut", "kuaiDiShortcut".
class LSLivingViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("生活服务");
    static inline const QString kBindFirst = HouseGate::kBindFirst;

    explicit LSLivingViewController(QObject* parent = nullptr);
    ~LSLivingViewController() override;

    bool isLogin() const { return m_isLogin; }
    FEPopupMenuController* drawer() const { return m_drawer; }
    PVCustomTitleView* customTitleView() const { return m_customTitleView; }

    // The complaints, repairs and polls shortcuts.
    void clickCompliant(QAbstractButton* sender = nullptr);
    void clickRepair(QAbstractButton* sender = nullptr);
    void clickAdvice(QAbstractButton* sender = nullptr);
    // The express shortcut.
    void clickKuaiDi(QAbstractButton* sender = nullptr);
    // Presents the login page ("LoginNavi" of "MainStoryboard").
    void gotoLogin();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The gate of the estate shortcuts: logged in and a bound house; false after telling why not.
    bool passesGate();
    // Pushes the estate page of "MainStoryboard" when the gate passes.
    void openEstatePage(const QString& scene);
    QPushButton* shortcut(const char* name, const QString& icon, const QString& title, int column);

    bool m_isLogin = false;
    QPointer<FEPopupMenuController> m_drawer;
    QPointer<PVCustomTitleView> m_customTitleView;
    QPointer<QPushButton> m_compliantShortcut;
    QPointer<QPushButton> m_repairShortcut;
    QPointer<QPushButton> m_adviceShortcut;
    QPointer<QPushButton> m_kuaiDiShortcut;
};
