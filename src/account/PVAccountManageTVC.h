#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class QPushButton;

// The family accounts page "家庭账户管理" (scene "AccountManageTVC" of "MainStoryboard"): house by
// house, the other accounts bound to the user's houses ("owner/bind/info", village "-1"), each with
// its head, nickname, user name and an unbind button that opens the unbind page "UnbindVillageVC"
// for that binding (opener "账户管理"). A house with a single member is not listed; the user's own
// entry is left out, and the houses in which the user was found follow the others (houseList).
// Without any house to list the page shows "暂无子账户".
//
// Object names: "accountTableView"; in a house row the label with tag 1003 ("%@ %@" of the house's
// "des" and "det"); in a member row the head view 1001, the labels 1002 ("alias") and 1004
// ("username") and the unbind button 1006.
class PVAccountManageTVC final : public PVBaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kSectionCell = QStringLiteral("accountSectionCell");
    static inline const QString kAccountCell = QStringLiteral("accountCell");
    static inline const QString kVcId = QStringLiteral("账户管理");
    static constexpr int kHeadTag = 1001;
    static constexpr int kAliasTag = 1002;
    static constexpr int kHouseTag = 1003;
    static constexpr int kUserNameTag = 1004;
    static constexpr int kUnbindTag = 1006;
    static constexpr qreal kHouseRowHeight = 39;
    static constexpr qreal kMemberRowHeight = 81;
    static constexpr qreal kFooterHeight = 5;

    explicit PVAccountManageTVC(QObject* parent = nullptr);
    ~PVAccountManageTVC() override;

    // The houses to show of a reply's "result", for the user: a house with exactly one member goes;
    // from any other, the user's own entries ("rid" as text) are taken out and, when there was one,
    // the house moves to the end. The rest keep the reply's order.
    static QVariantList houseList(const QVariantList& result, const QString& userId);
    // A listed house's rows: none when it has no members, else its own row and one a member.
    static int rowsOf(const QVariantMap& house);
    // The text of a house's row: "%@ %@" of its "des" and "det".
    static QString houseTitle(const QVariantMap& house);
    // What the unbind page is given for a member's row: the member's "bid" and "alias", the
    // house's "des", "det" and "hid", each as sent (and only when sent).
    static QVariantMap unbindInfoOf(const QVariantMap& house, const QVariantMap& member);

    // Loads and shows the list; the unbind page runs it after an unbinding.
    void loadData();
    void reloadData(QAbstractButton* sender) override;
    // The unbind button of a member row: the unbind page for that member's binding.
    void unBindAction(QAbstractButton* sender);
    // Would perform the storyboard's segue "addAccount"; the storyboard has none and no control
    // calls it.
    void addAccount(QAbstractButton* sender);

    QVariantList houseArry() const { return m_houseArry; }
    QString userId() const { return m_userId; }
    TableView* accountTableView() const { return m_accountTableView; }

    // Table.
    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    std::optional<qreal> heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadUI();
    void showLoadFailure(int status, const QString& tips);
    QVariantList membersOf(int section) const;

    QString m_userId;
    QVariantList m_houseArry;
    QPointer<TableView> m_accountTableView;
};
