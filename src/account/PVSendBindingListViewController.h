#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>

// The owner-verification list "认证列表" (scene "PVSendBindingListViewController" of
// "MainStoryboard"): the user's requests to have an owner verified ("owner/audit/info", fetched
// at every appearance), each with its room, auditor, owner, phone, time and audit state, and the
// reason of a refusal. The bar's "添加" button opens the request page "PVSendBindingHouseVC" for
// the selected village.
//
// Object names: "mTableView", "addBtn" (in the navigation bar); in a row the labels with tags 5
// (room), 6 (auditor), 7 (owner), 8 (phone), 9 (time), 10 (state), 11 (reason) and 12 (the
// reason's caption).
class PVSendBindingListViewController final : public PVBaseViewController,
                                              public TableViewDataSource,
                                              public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kCell = QStringLiteral("Cell");
    static constexpr int kRoomTag = 5;
    static constexpr int kAuditorTag = 6;
    static constexpr int kOwnerTag = 7;
    static constexpr int kPhoneTag = 8;
    static constexpr int kTimeTag = 9;
    static constexpr int kStateTag = 10;
    static constexpr int kReasonTag = 11;
    static constexpr int kReasonTitleTag = 12;
    static constexpr int kRejected = 2;
    static constexpr qreal kRowHeight = 117;
    // Below the reason's height, in a refused request's row.
    static constexpr qreal kRowHeightAboveReason = 119;

    explicit PVSendBindingListViewController(QObject* parent = nullptr);
    ~PVSendBindingListViewController() override;

    // The text of an audit state: "待审核", "通过审核", "拒绝审核"; "" for any other.
    static QString stateText(const QVariant& audit);
    // A request's row height: 117, or for a refused one the height of its reason (system font of
    // 13 within screen width − 75 by 100) + 119; scaled on screens wider than 375 points.
    static qreal rowHeightOf(const QVariantMap& record);

    void loadData();
    void reloadData(QAbstractButton* sender) override;
    // The bar's "添加" button: the request page for the selected village.
    void inviteAction(QAbstractButton* sender);

    QVariantList list() const { return m_list; }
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
    void showLoadFailure(int status, const QString& tips);

    QVariantList m_list;
    QPointer<TableView> m_mTableView;
};
