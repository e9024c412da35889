#pragma once

#include "shell/PVBaseViewController.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;

// "编辑收货地址": adds a delivery address or updates one. Four rows (village, house number, receiver,
// phone), each a button with its tag (1 to 4) that opens the estate picker or the field editor; the
// village row shows only when the list adds in manage mode. Adding from a checkout (isFromOrder)
// takes the selected village, and from the first bound house of that village its detail and the
// user's phone. Saving checks the four values in order, sends them to the mall API server (JSON
// client) with the save button disabled until the reply, then pops and hands completeBlock what it
// sent.
//
// Object names: "villageBtn", "houseBtn", "nameBtn", "phoneBtn" (tags 1 to 4), "saveAddressBtn", and the
// labels by their names ("quYu_Lable", "messAddress_Lable", "nameLable", "phone_Lable",
// "disXiaoQuLable", "disMessAddressLable", "disNameLable", "disPhoneLable").
class O2O_editAddressViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    using CompleteBlock = std::function<void(const QVariantMap& saved)>;

    static inline const QString kAddPath = QStringLiteral("delivery/address/add/address");
    static inline const QString kUpdatePath = QStringLiteral("delivery/address/update/one");
    static inline const QString kTitle = QStringLiteral("编辑收货地址");
    static inline const QString kBusy = QStringLiteral("请稍后...");
    static inline const QString kNoVillage = QStringLiteral("请选取小区");
    static inline const QString kNoHouse = QStringLiteral("请填写门牌号");
    static inline const QString kNoName = QStringLiteral("请填写收货人姓名");
    static inline const QString kNoPhone = QStringLiteral("请填写手机号码");
    static inline const QString kSaveFailed = QStringLiteral("编辑地址失败");
    static constexpr int kRowHeight = 50;
    static inline const QColor kEmptyCaption = QColor::fromRgbF(0.067f, 0.067f, 0.067f);
    static inline const QColor kFilledCaption = QColor::fromRgbF(0.502f, 0.502f, 0.502f);

    explicit O2O_editAddressViewController(QObject* parent = nullptr);
    ~O2O_editAddressViewController() override;

    QVariantMap addressDic() const { return m_addressDic; }
    void setAddressDic(const QVariantMap& addressDic) { m_addressDic = addressDic; }
    bool addNewAddress() const { return m_addNewAddress; }
    void setAddNewAddress(bool addNewAddress) { m_addNewAddress = addNewAddress; }
    bool isFromOrder() const { return m_isFromOrder; }
    void setIsFromOrder(bool isFromOrder) { m_isFromOrder = isFromOrder; }
    CompleteBlock completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(CompleteBlock completeBlock) { m_completeBlock = std::move(completeBlock); }
    QString villageId() const { return m_villageId; }

    QLabel* quYu_Lable() const { return m_quYu_Lable; }
    QLabel* messAddress_Lable() const { return m_messAddress_Lable; }
    QLabel* nameLable() const { return m_nameLable; }
    QLabel* phone_Lable() const { return m_phone_Lable; }
    // The caption of a row by its tag (1 to 4).
    QLabel* caption(int tag) const { return m_captions.value(tag); }
    QPushButton* fieldButton(int tag) const { return m_buttons.value(tag); }
    QPushButton* saveButton() const { return m_saveButton; }
    int villageViewHeight() const { return m_villageViewHeight; }

    void editAction(QAbstractButton* sender);
    void saveAddressAction(QAbstractButton* sender);
    void initAddressDisColor();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void addRow(QWidget* box, int tag, const QString& caption, QLabel* value);
    void layoutRows();
    void prefillFromSelectedVillage();
    QVariantMap collectFields() const;
    QLabel* valueLabel(int tag) const;

    QVariantMap m_addressDic;
    bool m_addNewAddress = false;
    bool m_isFromOrder = false;
    CompleteBlock m_completeBlock;
    QString m_villageId;
    int m_villageViewHeight = 0;
    QPointer<QWidget> m_box;
    QPointer<QLabel> m_quYu_Lable;
    QPointer<QLabel> m_messAddress_Lable;
    QPointer<QLabel> m_nameLable;
    QPointer<QLabel> m_phone_Lable;
    QHash<int, QPointer<QLabel>> m_captions;
    QHash<int, QPointer<QPushButton>> m_buttons;
    QHash<int, QPointer<QWidget>> m_rows;
    QPointer<QPushButton> m_saveButton;
};
