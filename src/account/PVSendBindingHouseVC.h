#pragma once

#include "BindFormPage.h"

#include <QString>

// The owner-verification request "添加认证" (scene "PVSendBindingHouseVC" of "MainStoryboard"):
// names a room of the selected village through the village's structure (BindFormPage), the
// owner's name (vertifyCodeTf) and phone number (phoneNumTf), and asks the estate office to verify
// that owner ("upload/owner/info": the village, phase ("0" without one), building, unit, floor and
// room ids, the name and the phone). The get-code button sends an SMS code to the owner's phone
// ("user/bind/verify"); the request carries no code. After "提交认证申请成功" the page pops and the
// list below fetches its requests again.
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
    QString m_signStr;
    QString m_titleLable;
    QString m_userId;
};
