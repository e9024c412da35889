#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;

// Binding by invite code, "邀请码绑定" (scene "InviteBindVC" of "MainStoryboard"): the user types the
// 4-character code another resident's invite page shows and binds that room ("invite/bind" with
// the stored password hash). After a binding the bind list is fetched and stored, "LoginOk"
// posted, and the answer to the alert returns to the root page.
//
// Object names: "inviteCodeTfd", "bingBtn", "notBindBtn".
class PVInviteBindVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 4;

    explicit PVInviteBindVC(QObject* parent = nullptr);
    ~PVInviteBindVC() override;

    void submitBind(QAbstractButton* sender);
    // Back to the root page, without binding.
    void notBind(QAbstractButton* sender);
    void getUserBindInfoWithUserId(const QString& userId);

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void popToRoot();

    QPointer<QWidget> m_fieldBox;
    QPointer<QLineEdit> m_inviteCodeTfd;
    QPointer<QPushButton> m_bingBtn;
    QPointer<QPushButton> m_notBindBtn;
};
