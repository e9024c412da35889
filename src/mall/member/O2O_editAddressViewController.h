#pragma once

#include "platform/ui/controls/ActDoubt.h"
#include "platform/ui/controls/ActGate.h"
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
// sent. A save is an act (ActGate): one whose answer was lost or whose wait was cancelled may have
// been made all the same, so the page reads the user's addresses again ("delivery/address/load/
// addresses") and, when the server holds what was sent and did not hold before the save (the same
// record updated, or an address with the same four values added), goes on as after a success;
// otherwise "编辑地址失败" (no text after a cancel), and the next tap saves. A read that fails
// keeps the save in doubt: the next tap reads again first. A refusal shows its text and reads them
// again too. The addresses are read as the page opens, to know what was there before the save.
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
    // Pops and hands completeBlock what was saved.
    void saved(const QVariantMap& fields);
    // The gate's re-read: the user's addresses; a lost save found there goes on as saved.
    void readAddresses(ActGate::Settled settled);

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
    QPointer<ActGate> m_gate;
    // A save whose outcome is unknown, until a read of the addresses tells whether it went through.
    ActDoubt m_doubt;
    QVariantMap m_sentFields;
    bool m_lostSaveCancelled = false;
};
