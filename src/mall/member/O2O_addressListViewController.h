#pragma once

#include "addressListCell.h"
#include "platform/foundation/LatestRequest.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class AppHTTPClient;
class NavigationController;
class QPushButton;

// The resident's delivery addresses, in one of two modes fixed when the view loads:
// - manage mode ("管理收货地址", isFromOrder false): every address of the user, one section per village,
//   with add, edit, delete and set-as-default (rows swipe aside to their two actions);
// - choose mode ("选择收货地址", isFromOrder true): the addresses of villageId; a tap hands the address
//   to chooseResult and closes the page; "编辑" switches to editing, where rows swipe and a tap opens
//   the editor. Back from an empty list hands chooseResult an empty dictionary.
// Set-as-default and delete are the page's acts (ActGate): one at a time, each under the busy
// indicator with 取消. A call cancelled, refused or left without an answer leaves the addresses in
// doubt: the page reads them again and shows what the server holds, and sends no other call until
// that read has ended. A load the resident cancelled keeps the addresses it was to replace.
// Replies of set-as-default and delete find their address by "id" in the list as it is when they
// come (the rows may have been read again meanwhile) and change nothing when it is gone.
//
// Object names: "mTableView", "addbtn", "bianJiBtn" (choose mode's bar button).
class O2O_addressListViewController final : public PVBaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate,
                                            public addressListCellDelegate {
    Q_OBJECT
public:
    using ChooseResult = std::function<void(const QVariantMap& address)>;

    static inline const QString kVillagePath =
        QStringLiteral("delivery/address/delivery/address/village/addresses");
    static inline const QString kAllPath = QStringLiteral("delivery/address/load/addresses");
    static inline const QString kDeletePath = QStringLiteral("delivery/address/delete/one");
    static inline const QString kUpdatePath = QStringLiteral("delivery/address/update/one");
    static inline const QString kManageTitle = QStringLiteral("管理收货地址");
    static inline const QString kChooseTitle = QStringLiteral("选择收货地址");
    static inline const QString kEditTitle = QStringLiteral("编辑");
    static inline const QString kDoneTitle = QStringLiteral("完成");
    static inline const QString kAddTitle = QStringLiteral("添加");
    static inline const QString kBusy = QStringLiteral("请稍后...");
    static inline const QString kEmptyTip = QStringLiteral("亲，你暂未添加任何收货地址，请添加");
    static inline const QString kUpdating = QStringLiteral("业务更新中");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kReload = QStringLiteral("重新加载");
    static inline const QString kDefaultDone = QStringLiteral("设置默认地址成功");
    static inline const QString kDefaultFailed = QStringLiteral("设置默认地址失败");
    static inline const QString kDeleteDone = QStringLiteral("删除地址成功");
    static inline const QString kDeleteFailed = QStringLiteral("删除地址失败");
    static constexpr int kAddHeight = 44;
    static constexpr int kHeaderHeight = 35;

    explicit O2O_addressListViewController(QObject* parent = nullptr);
    ~O2O_addressListViewController() override;

    bool isFromOrder() const { return m_isFromOrder; }
    void setIsFromOrder(bool isFromOrder) { m_isFromOrder = isFromOrder; }
    QString villageId() const { return m_villageId; }
    void setVillageId(const QString& villageId) { m_villageId = villageId; }
    void setChooseResult(ChooseResult chooseResult) { m_chooseResult = std::move(chooseResult); }
    // The order pages' way to an address: this list to choose one in the village when the resident
    // has addresses, else the editor to add the first. `chosen` gets the list's choice; `returned`
    // runs once the order page is on top again, whatever happened meanwhile (a choice, an address
    // added, edited or deleted, or nothing): the page then reads the addresses again and keeps its
    // choice only as the list still holds it (DeliveryAddress::keptOrDefault).
    static void openForOrder(NavigationController* navigation, bool hasAddresses, const QString& villageId,
                             ChooseResult chosen, std::function<void()> returned);

    QVariantList mData() const { return m_mData; }
    bool isEditState() const { return m_isEditState; }
    TableView* mTableView() const { return m_mTableView; }
    QPushButton* addbtn() const { return m_addbtn; }
    QPushButton* bianJiBtn() const { return m_bianJiBtn; }
    int addBtnHeight() const { return m_addBtnHeight; }

    void loadData();
    void reloadData(QAbstractButton* sender) override;
    void changeState(QAbstractButton* sender);
    void addAddressAction(QAbstractButton* sender);
    void back(QAbstractButton* sender) override;

    void didSelectRow(const IndexPath& indexPath, int touchTag) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QVariantMap recordAt(const IndexPath& indexPath) const;
    // The section and row of the address with that id now, or an invalid path.
    IndexPath findAddress(const QString& id) const;
    void setAddBtnHeight(int height);
    void showEmpty();
    void handleLoadReply(const QVariant& reply);
    void loadFailed(bool cancelled);
    // The act gate's read of the addresses: `settled` is told once it has ended.
    void readAgain(ActGate::Settled settled);
    void endRead(bool read);
    using RowChange = void (O2O_addressListViewController::*)(const IndexPath& found);
    void setAsDefault(const QVariantMap& address);
    void deleteAddressWithAddressId(const QString& addressId);
    // Posts a row call for the address `id`; its success applies `change` to the address where
    // the list holds it then (nothing when it is gone).
    void postRowCall(AppHTTPClient* client, const QString& path, const QVariantMap& fields, const QString& id,
                     const QString& doneText, const QString& failedText, RowChange change);
    void markDefault(const IndexPath& found);
    void removeAddress(const IndexPath& found);
    void openEditor(const QVariantMap& address);
    void replaceAddress(const QString& id, const QVariantMap& saved);

    bool m_isFromOrder = false;
    bool m_chooseMode = false; // isFromOrder as the view loaded: the mode for the page's life
    QString m_villageId;
    ChooseResult m_chooseResult;
    QVariantList m_mData;
    bool m_isEditState = false;
    int m_addBtnHeight = kAddHeight;
    QPointer<TableView> m_mTableView;
    QPointer<QPushButton> m_addbtn;
    QPointer<QPushButton> m_bianJiBtn;
    QPointer<ActGate> m_gate;
    LatestRequest m_load;           // the newest load: an older one's reply is dropped
    ActGate::Settled m_readSettled; // the gate's read, told when the newest load ends
};
