#pragma once

#include "platform/ui/controls/ActGate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QLineEdit;
class QPushButton;

// Binding by invite code, "邀请码绑定" (scene "InviteBindVC" of "MainStoryboard"): the user types the
// 4-character code another resident's invite page shows and binds that room ("invite/bind" with
// the stored password hash). After a binding the bind list is fetched and stored, "LoginOk"
// posted, and the answer to the alert returns to the root page.
//
// The binding is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost), the bind list is read again and stored (AccountSupport::rereadBindList): a house
// that was not bound before the act and is now is the invited one, and the page ends as after a
// binding; otherwise the code can be sent again. No second binding goes until that read has ended.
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
    // The alert of a binding made; its answer returns to the root page.
    void bound();
    // The gate's read: the bind list; a house new to it since an act of unknown outcome ends the
    // page as bound.
    void readAgain(ActGate::Settled settled);

    QPointer<ActGate> m_gate;
    // The houses bound before the act whose outcome is not known (none while every act's is).
    std::optional<QStringList> m_boundBefore;

    QPointer<QWidget> m_fieldBox;
    QPointer<QLineEdit> m_inviteCodeTfd;
    QPointer<QPushButton> m_bingBtn;
    QPointer<QPushButton> m_notBindBtn;
};
