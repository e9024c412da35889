#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// The village and room picker (scene "PVChooseVillageViewController" of "MainStoryboard"): another
// page picks one of the user's villages or rooms. The mode (`toVcName`) tells the callers apart:
// - "addComVC" ("选择小区"): the village of a complaint or suggestion. A list the caller supplies
//   is shown as it is; otherwise the bind list ("user/req/binds") is fetched, stored as the user
//   record's "bind" and shown one house per village (the last of each, lastHousePerVillage).
// - "repairVC" ("选择房间"): the room of a repair request, from the supplied list or the bind list.
// - "inviteVC" ("选择房间"): one of the user's own rooms ("owner/bind/info", village "-1"); a row
//   pushes the invite page "InviteVC" for it and the picker stays below.
// In the first two modes a row hands a copy of its record to the callback and the picker pops.
// The list is filled on each appearance, for the user logged in then.
//
// Object names: "mTableView"; row labels by tag (1001 "des", 1002 "det", 1003 "pos").
class PVChooseVillageViewController final : public PVBaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate {
    Q_OBJECT
public:
    using Block = std::function<void(const QVariantMap& record)>;

    static inline const QString kAddComVC = QStringLiteral("addComVC");
    static inline const QString kRepairVC = QStringLiteral("repairVC");
    static inline const QString kInviteVC = QStringLiteral("inviteVC");
    static inline const QString kComCell = QStringLiteral("ChooseVillageCell_com");
    static inline const QString kCell = QStringLiteral("ChooseVillageCell");
    static constexpr int kDesTag = 1001;
    static constexpr int kDetTag = 1002;
    static constexpr int kPosTag = 1003;
    static constexpr qreal kComRowHeight = 62;
    static constexpr qreal kRowHeight = 78;

    explicit PVChooseVillageViewController(QObject* parent = nullptr);
    ~PVChooseVillageViewController() override;

    // The houses of "owner/bind/info" in which the user is a member: for each (in reply order) the
    // user's own member record with the house's "des", "det", "pos" and "hid" (those it has).
    static QVariantList ownRooms(const QVariantList& houses, const QString& userId);

    QString toVcName() const { return m_toVcName; }
    void setToVcName(const QString& toVcName) { m_toVcName = toVcName; }
    QVariantList villages() const { return m_villages; }
    void setVillages(const QVariantList& villages) { m_villages = villages; }
    void setBlock(Block block) { m_block = std::move(block); }

    void loadData();
    // The own-rooms load of mode "inviteVC".
    void getUser();
    void getUserBindInfoWithUserId(const QString& userId);
    void reloadData(QAbstractButton* sender) override;

    QVariantList mData() const { return m_mData; }
    TableView* tableView() const { return m_mTableView; }

    // Table.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showList(const QVariantList& records);
    void showLoadFailure(int status, const QString& tips);

    QString m_toVcName;
    QVariantList m_villages;
    Block m_block;
    QVariantList m_mData;
    QString m_userId;
    QPointer<TableView> m_mTableView;
};
