#pragma once

#include "PVBindHouseChooseDelegate.h"
#include "PVBindHouseChooseViewController.h"
#include "SmsCountdown.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <array>

// The bind page "绑定房间" (scene "BindingHouseVC" of "MainStoryboard"): binds one house of the
// selected village to the logged-in user. The house is picked level by level (phase, building,
// unit, floor, room) from pop-up lists of the village's structure; a village without a phase
// level shows no phase row. A new choice at one level clears the levels below it. Then the phone
// number the estate office has on record, an SMS code ("user/bind/verify", a 90 s wait before the
// next) and the bind request ("user/bind"). After a binding the bind list is fetched and stored,
// "LoginOk" posted and, once the alert is answered, the page returns to the root. The bar's
// "邀请码绑定" button leads to binding by invite code.
//
// Object names: "nowVillageNameLabel", "fenqiTfd" (tag 1007), "buildingTfd" (1001), "danyuanTfd"
// (1002), "floorTfd" (1003), "houseNumTfd" (1004), "phoneNumTf", "vertifyCodeTf", "sendMsgBtn",
// "bindBtn", "inviteBtn" (in the navigation bar), "fenqiView" (the phase row).
class PVBindingHouseVC final : public PVBaseViewController, public PVBindHouseChooseDelegate {
    Q_OBJECT
    // Openers below the account folder (the door-key pop-up) set these by name.
    Q_PROPERTY(QString villageId READ villageId WRITE setVillageId)
    Q_PROPERTY(QString signStr READ signStr WRITE setSignStr)
public:
    static inline const QString kDoorList = QStringLiteral("doorList");
    static constexpr int kRowHeight = 44;
    static constexpr int kPhoneLength = 11;

    explicit PVBindingHouseVC(QObject* parent = nullptr);
    ~PVBindingHouseVC() override;

    QString villageId() const { return m_villageId; }
    // Set by the opener; loading the page replaces it with the selected village's id.
    void setVillageId(const QString& villageId) { m_villageId = villageId; }
    QString signStr() const { return m_signStr; }
    void setSignStr(const QString& signStr) { m_signStr = signStr; }

    // A choice from the pop-up list for the field's level.
    void getSelectValue(QLineEdit* textField, const QVariantMap& value) override;

    void verifyCodeAction(QAbstractButton* sender);
    void binding(QAbstractButton* sender);
    void inviteAction(QAbstractButton* sender);
    // With signStr "doorList" back to the root page; otherwise this page pops.
    void back(QAbstractButton* sender) override;
    // A tap on the page (its background, or a field that takes no keyboard): ends editing.
    void keyboardHide();
    void timerUpdate();
    void popView();
    void getbuildingListWithVillageId(const QString& villageId, const QString& type);
    void getUserBindInfoWithUserId(const QString& userId);

    // The entry chosen for a field's tag (empty: none).
    QVariantMap chosenEntry(int tag) const;
    bool hasPhaseLevel() const { return !m_noPhase; }
    QString sessionId() const { return m_sessionId; }
    SmsCountdown* countdown() const { return m_countdown; }
    PVBindHouseChooseViewController* chooseViewController() const { return m_chooseViewController; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Level { Phase, Building, Unit, Floor, Room, LevelCount };
    static int levelOf(int tag);

    QLineEdit* addStructureRow(QWidget* parent, const QString& title, const QString& name, int tag);
    void layoutContent();
    void structureFieldTapped(QLineEdit* field);
    void phoneFieldTapped();
    void updatePhoneField();
    void showFieldAlert(const QString& message);
    // The steps of a success of the structure, code and bind requests.
    void structureLoaded(const QVariantMap& envelope);
    void codeSent(const QVariantMap& envelope);
    void bound();

    QString m_villageId;
    QString m_signStr;
    QVariantMap m_selectVillage;
    bool m_noPhase = false;
    int m_fenqiViewHeight = kRowHeight;
    std::array<QVariantMap, LevelCount> m_chosen;
    std::array<QPointer<QLineEdit>, LevelCount> m_fields;
    QString m_sessionId; // null until a code was sent
    QString m_userId;

    QPointer<QWidget> m_villageRow;
    QPointer<QLabel> m_nowVillageNameLabel;
    QPointer<QWidget> m_structureBox;
    std::array<QPointer<QWidget>, LevelCount> m_rows;
    QPointer<QWidget> m_codeBox;
    QPointer<QLineEdit> m_phoneNumTf;
    QPointer<QLineEdit> m_vertifyCodeTf;
    QPointer<QPushButton> m_sendMsgBtn;
    QPointer<QPushButton> m_bindBtn;
    QPointer<PVBindHouseChooseViewController> m_chooseViewController;
    QPointer<SmsCountdown> m_countdown;
};
