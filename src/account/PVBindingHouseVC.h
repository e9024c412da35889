#pragma once

#include "BindFormPage.h"
#include "platform/ui/controls/ActGate.h"

#include <QPointer>
#include <QString>
#include <optional>

// The bind page "绑定房间" (scene "BindingHouseVC" of "MainStoryboard"): binds one house of the
// selected village to the logged-in user. The house is picked through the village's structure
// (BindFormPage); then the phone number the estate office has on record (11 characters at most),
// an SMS code ("user/bind/verify", a 90 s wait before the next) and the bind request
// ("user/bind"). After a binding the bind list is fetched and stored, "LoginOk" posted and, once
// the alert is answered, the page returns to the root. The bar's "邀请码绑定" button leads to
// binding by invite code.
//
// The binding is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost), the bind list is read again and stored (AccountSupport::rereadBindList): holding
// the room, the page ends as after a binding; otherwise the code can be sent again. No second
// binding goes until that read has ended.
//
// Object names: those of BindFormPage, and "inviteBtn" (in the navigation bar).
class PVBindingHouseVC final : public BindFormPage {
    Q_OBJECT
    // Openers below the account folder (the door-key pop-up) set these by name.
    Q_PROPERTY(QString villageId READ villageId WRITE setVillageId)
    Q_PROPERTY(QString signStr READ signStr WRITE setSignStr)
public:
    static inline const QString kDoorList = QStringLiteral("doorList");
    static constexpr int kPhoneLength = 11;

    explicit PVBindingHouseVC(QObject* parent = nullptr);
    ~PVBindingHouseVC() override;

    QString signStr() const { return m_signStr; }
    void setSignStr(const QString& signStr) { m_signStr = signStr; }

    void verifyCodeAction(QAbstractButton* sender);
    void binding(QAbstractButton* sender);
    void inviteAction(QAbstractButton* sender);
    // With signStr "doorList" back to the root page; otherwise this page pops.
    void back(QAbstractButton* sender) override;
    void popView();
    void getUserBindInfoWithUserId(const QString& userId);

protected:
    void viewDidLoad() override;

private:
    void bound();
    // The gate's read: the bind list; holding the room of an act of unknown outcome, bound().
    void readAgain(ActGate::Settled settled);

    QString m_signStr;
    QString m_userId;
    QPointer<ActGate> m_gate;
    // The room of the binding whose outcome is not known (none while every binding's is).
    std::optional<QString> m_unknownHouse;
};
