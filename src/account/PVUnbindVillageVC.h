#pragma once

#include "SmsCountdown.h"
#include "platform/ui/controls/ActGate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>

// The unbind page "解除绑定" (scene "UnbindVillageVC" of "MainStoryboard"): ends one binding, an own
// house (opener "小区管理", the village management page, hands over the bind-list record) or a
// family member's (opener "账户管理", the family accounts page, hands over {"bid", "des", "det",
// "alias", "hid"}), confirmed by an SMS code sent to the account's own phone ("user/bind/verify",
// type "1"; the 90 s wait of SmsCountdown) and sent with "user/unbind" (type "2").
//
// After an unbinding, in this order: every stored alarm row goes, and the village's property-office
// phones and door rows (a record without "vid" matches none); "localDoorMsg" becomes "0"; for an
// own house the village joins the recent villages and the bind list is fetched again ("LoginOk").
// These happen even when the page has gone meanwhile: the binding has ended. Then "解绑成功！" and,
// 0.5 s later, popView(): the opener pages in the stack load again and the page pops. The selected
// village stays; an unbound current house gives way to one the resident still holds (or none) as
// the new bind list is stored (CurrentHouse::keepAmong), and the smart-home link follows it.
//
// The unbinding is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost), the page reads the server again: for an own house the bind list, stored
// (AccountSupport::rereadBindList); for a family member the houses' members ("owner/bind/info").
// A binding gone from them has ended: the page goes on as after an unbinding. Otherwise it can be
// sent again; no second unbinding goes until that read has ended.
//
// Object names: "firstNameLabel", "secondNameLabel", "firstLabel", "secondLabel",
// "verifyTextField", "sendMsgBtn", "unbindBtn".
class PVUnbindVillageVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kVillageManage = QStringLiteral("小区管理");
    static inline const QString kAccountManage = QStringLiteral("账户管理");

    explicit PVUnbindVillageVC(QObject* parent = nullptr);
    ~PVUnbindVillageVC() override;

    QString vcId() const { return m_vcId; }
    void setVcId(const QString& vcId) { m_vcId = vcId; }
    QVariantMap unBindInfo() const { return m_unBindInfo; }
    void setUnBindInfo(const QVariantMap& info) { m_unBindInfo = info; }

    void getVerifyAction(QAbstractButton* sender);
    void unbindAtion(QAbstractButton* sender);
    void timerUpdate();
    void popView();
    // Adds the record's village to the recent villages.
    void saveVillage(const QVariantMap& record);
    void getUserBindInfoWithUserId(const QString& userId);

    QString unbindType() const { return m_unbindType; }
    QString sessionId() const { return m_sessionId; }
    SmsCountdown* countdown() const { return m_countdown; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    // The binding has ended: its local data go (even when the page has gone, as the app's), and
    // for an own house the stored bind list loses it.
    static void forgetLocally(const QVariantMap& record, bool ownHouse);
    // "解绑成功！", then popView().
    void unbound();
    // The gate's read; a binding of unknown outcome gone from what it read, unbound().
    void readAgain(ActGate::Settled settled);
    void readMembersAgain(ActGate::Settled settled);

    QString m_vcId;
    QVariantMap m_unBindInfo;
    QString m_unbindType;
    QString m_sessionId; // null until a code was sent

    QPointer<QWidget> m_infoBox;
    QPointer<QWidget> m_codeBox;
    QPointer<QLabel> m_firstNameLabel;
    QPointer<QLabel> m_secondNameLabel;
    QPointer<QLabel> m_firstLabel;
    QPointer<QLabel> m_secondLabel;
    QPointer<QLineEdit> m_verifyTextField;
    QPointer<QPushButton> m_sendMsgBtn;
    QPointer<QPushButton> m_unbindBtn;
    QPointer<SmsCountdown> m_countdown;
    QPointer<ActGate> m_gate;
    bool m_outcomeUnknown = false; // of the last unbinding sent
};
