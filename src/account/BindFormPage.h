#pragma once

#include "AccountReply.h"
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

// The form of the pages that name one house of the selected village through the village's
// structure: the bind page and the owner-verification page. It shows the selected village's name,
// then the house picked level by level (phase, building, unit, floor, room) from the pop-up lists
// of the structure ("village/struct/load"); a level asks for the one above it first (an alert), a
// new choice at one level clears the levels below it, and a village without a phase level (the
// first structure reply's "result"."type" 3) shows no phase row. Below: the phone field, which
// takes the keyboard only once a room is chosen ("请先选择房间！" before), a second field, the
// get-code button beside the second row's field and the page's main button. A tap anywhere on
// the page ends editing; the keyboard manager with its toolbar is on while the page is shown.
//
// Object names: "nowVillageNameLabel", "fenqiTfd" (tag 1007), "buildingTfd" (1001), "danyuanTfd"
// (1002), "floorTfd" (1003), "houseNumTfd" (1004), "phoneNumTf", "vertifyCodeTf", "sendMsgBtn",
// "bindBtn", "fenqiView" (the phase row).
class BindFormPage : public PVBaseViewController, public PVBindHouseChooseDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    ~BindFormPage() override;

    QString villageId() const { return m_villageId; }
    // Set by the opener; loading the page replaces it with the selected village's id.
    void setVillageId(const QString& villageId) { m_villageId = villageId; }

    // A choice from the pop-up list for the field's level.
    void getSelectValue(QLineEdit* textField, const QVariantMap& value) override;
    // A tap on the page (its background, or a field that takes no keyboard): ends editing.
    void keyboardHide();
    void timerUpdate();
    // The structure request of the page's load: on success the busy indicator goes and a village
    // without a phase level loses the phase row; other answers as the page's structureRules.
    void getbuildingListWithVillageId(const QString& villageId, const QString& type);

    // The entry chosen for a field's tag (empty: none).
    QVariantMap chosenEntry(int tag) const;
    bool hasPhaseLevel() const { return !m_noPhase; }
    QString sessionId() const { return m_sessionId; }
    SmsCountdown* countdown() const { return m_countdown; }
    PVBindHouseChooseViewController* chooseViewController() const { return m_chooseViewController; }

protected:
    // What the page writes into the form, and how it answers its first structure request when
    // that does not succeed.
    struct Form {
        QString phoneTitle;
        QString phonePlaceholder;
        QString otherTitle; // of vertifyCodeTf
        QString otherPlaceholder;
        QString buttonTitle;
        int phoneMaxLength = 0; // 0: no limit
        bool phoneFirst = true; // else vertifyCodeTf above the phone field
        AccountReply::Rules structureRules;
    };
    BindFormPage(Form form, QObject* parent);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* phoneNumTf() const { return m_phoneNumTf; }
    QLineEdit* vertifyCodeTf() const { return m_vertifyCodeTf; }
    QPushButton* sendMsgBtn() const { return m_sendMsgBtn; }
    QPushButton* bindBtn() const { return m_bindBtn; }
    // The chosen room's "id" as text, or nothing (an invalid value) while no room is chosen.
    QVariant roomId() const;
    bool isRoomChosen() const { return !m_chosen[Room].isEmpty(); }
    // Asks for an SMS code to `phone` for the chosen room ("user/bind/verify", type "0") under the
    // busy indicator. On success the indicator says so, the countdown starts and the session id
    // is kept for the request that uses the code; other answers as `rules` say.
    void requestCode(const QString& phone, const AccountReply::Rules& rules);
    // An alert with an empty title and "确定", which only closes.
    void showFieldAlert(const QString& message);

private:
    enum Level { Phase, Building, Unit, Floor, Room, LevelCount };
    static int levelOf(int tag);

    QLineEdit* addStructureRow(QWidget* parent, const QString& title, const QString& name, int tag);
    void layoutContent();
    void structureFieldTapped(QLineEdit* field);
    void updatePhoneField();
    void structureLoaded(const QVariantMap& envelope);

    Form m_form;
    QString m_villageId;
    QVariantMap m_selectVillage;
    bool m_noPhase = false;
    int m_fenqiViewHeight = kRowHeight;
    std::array<QVariantMap, LevelCount> m_chosen;
    std::array<QPointer<QLineEdit>, LevelCount> m_fields;
    QString m_sessionId; // null until a code was sent

    QPointer<QWidget> m_villageRow;
    QPointer<QLabel> m_nowVillageNameLabel;
    QPointer<QWidget> m_structureBox;
    std::array<QPointer<QWidget>, LevelCount> m_rows;
    QPointer<QWidget> m_codeBox;
    QPointer<QLabel> m_phoneTitle;
    QPointer<QLabel> m_otherTitle;
    QPointer<QLineEdit> m_phoneNumTf;
    QPointer<QLineEdit> m_vertifyCodeTf;
    QPointer<QPushButton> m_sendMsgBtn;
    QPointer<QPushButton> m_bindBtn;
    QPointer<PVBindHouseChooseViewController> m_chooseViewController;
    QPointer<SmsCountdown> m_countdown;
};
