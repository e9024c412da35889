#pragma once

#include "RequestFormPage.h"

#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The form of a new repair request ("报修", scene "PVAddRepairVC" of "MainStoryboard"): the bound
// house it concerns (preselected from "user/req/binds": the first house of the selected village,
// else the first; another one is picked in "PVChooseVillageViewController"), the type, the
// description, the name to ask for, the mobile number and up to three photos (from the photo
// library, or the camera when there is one). "提交" checks the entries in a fixed order and sends
// them as one multipart "user/ser/sub"; on success the page goes back to the repair list, which
// loads its first page again.
//
// Object names: the outlets' names ("villageLabel", "houseRepairBtn", "waterGassRepairBtn",
// "publicRrpairBtn", "contentTextView", "placeholderLabel", "callTextField", "mobileTextField",
// "submitBtn", "contentView", "baseScrollView"), "chooseVillageBtn" (the house row),
// "addPictureBtn"; photo k is the view tagged 9000 + k holding its delete button 8000 + k.
class PVAddRepairVC final : public RequestFormPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("报修");
    static inline const QString kChooseHouse = QStringLiteral("请选择房间");
    static inline const QString kPlaceholder = QStringLiteral("亲～，点击这里输入你需要的服务以及遇到的问题");
    static inline const QString kSubmitted = QStringLiteral("提交成功");
    static constexpr int kMaxPhotos = 3;
    static constexpr int kTypeTagBase = 1000;
    static constexpr int kSlotWidth = 54;
    static constexpr int kSlotHeight = 45;
    static constexpr int kFirstSlotLeft = 18;
    static constexpr int kSlotGap = 20;

    explicit PVAddRepairVC(QObject* parent = nullptr);

    QString repairType() const { return m_repairType; }
    QList<QPushButton*> buttonArry() const;

    void chooseVillageAction(QAbstractButton* sender = nullptr);
    void chooseType(QAbstractButton* sender);
    void addPiction(QAbstractButton* sender = nullptr);
    void submitRepair(QAbstractButton* sender = nullptr);
    void popView() override;

protected:
    int buildContent(QWidget* content) override;
    void loadUI() override;

private:
    void bindListLoaded(bool ok, const QVariantList& houses) override;
    void setHouse(const QVariantMap& house);
    QString firstFailingCheck() const override;
    QPointer<RequestManager> send() override;
    QPointer<RequestManager> readList(UserAPI::Block block) override;
    QVariantMap listedAs() const override;

    QString m_repairType;

    QPointer<QLabel> m_villageLabel;
    QPointer<QPushButton> m_chooseVillageBtn;
    QPointer<QPushButton> m_houseRepairBtn;
    QPointer<QPushButton> m_waterGassRepairBtn;
    QPointer<QPushButton> m_publicRrpairBtn;
    QPointer<QLineEdit> m_callTextField;
    QPointer<QLineEdit> m_mobileTextField;
    QPointer<QWidget> m_contentView;
};
