#pragma once

#include "BindFormPage.h"
#include "platform/ui/controls/ActDoubt.h"
#include "platform/ui/controls/ActGate.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

// The owner-verification request "添加认证" (scene "PVSendBindingHouseVC" of "MainStoryboard"):
// names a room of the selected village through the village's structure (BindFormPage), the
// owner's name (vertifyCodeTf) and phone number (phoneNumTf), and asks the estate office to verify
// that owner ("upload/owner/info": the village, phase ("0" without one), building, unit, floor and
// room ids, the name and the phone). The get-code button sends an SMS code to the owner's phone
// ("user/bind/verify"); the request carries no code. After "提交认证申请成功" the page pops and the
// list below fetches its requests again.
//
// The request is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost), the page reads the requests made ("owner/audit/info"): holding a pending one for
// the same room, owner and phone that was not there before the request (they are read as the page
// opens), the request was taken and the page ends as after a success; otherwise the form can be
// sent again. No second request goes until that read has ended; a read that fails keeps the
// request in doubt, and the next tap reads again first.
//
// Object names: those of BindFormPage; "bindBtn" is the submit button.
class PVSendBindingHouseVC final : public BindFormPage {
    Q_OBJECT
public:
    static constexpr int kPhoneLength = 11;

    explicit PVSendBindingHouseVC(QObject* parent = nullptr);
    ~PVSendBindingHouseVC() override;

    // Properties that nothing reads.
    QString signStr() const { return m_signStr; }
    void setSignStr(const QString& signStr) { m_signStr = signStr; }
    QString titleLable() const { return m_titleLable; }
    void setTitleLable(const QString& titleLable) { m_titleLable = titleLable; }

    void verifyCodeAction(QAbstractButton* sender);
    // The submit button.
    void binding(QAbstractButton* sender);
    void popView();
    void getUserBindInfoWithUserId(const QString& userId);

protected:
    void viewDidLoad() override;

private:
    // "提交认证申请成功", then popView().
    void submitted();
    // The gate's read: the requests made; holding the one of a request of unknown outcome,
    // submitted().
    void readAgain(ActGate::Settled settled);

    QString m_signStr;
    QString m_titleLable;
    QString m_userId;
    QPointer<ActGate> m_gate;
    // A request whose outcome is unknown, settled by the requests made (newest first, by "id").
    ActDoubt m_doubt{ActDoubt::byFields({QStringLiteral("id")}), ActDoubt::Listing::NewestFirst};
};
