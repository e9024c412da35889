#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QVariantList>

// The village management page "小区管理" (scene "VillageManagerVC" of "MainStoryboard"): the user's
// houses as the server lists them ("user/req/binds", version "1"): section 0 the houses waiting
// to be bound, whose row button opens the SMS binding page "PVBindingVertify"; section 1 the
// bound houses, whose row button opens the unbind page "UnbindVillageVC" (opener "小区管理"). Each
// reply that lists them stores the bound houses as the user record's bind list, an empty one too.
// The bar's "添加" button binds another house: the bind page for the selected village, or the
// village picker (mode "bindVC") while none is selected. The lists are fetched on each appearance;
// the SMS binding and the unbinding pages make the page load again (loadData) as they leave after
// a success, and that load serves the appearance that follows. A load first drops the bound houses
// that the stored bind list no longer holds (an unbinding just done): the list shows what the app
// knows at once, and the server's answer then.
//
// Object names: "villageTableView", "addBtn" (in the navigation bar); in a row the labels with
// tags 1001 ("des"), 1002 ("det") and 1003 ("pos") and the button 1004.
class PVVillageManagerVC final : public PVBaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kCell = QStringLiteral("VillageManagerCell");
    static constexpr int kDesTag = 1001;
    static constexpr int kDetTag = 1002;
    static constexpr int kPosTag = 1003;
    static constexpr int kButtonTag = 1004;
    static constexpr qreal kRowHeight = 90;
    // The sections.
    static constexpr int kWaiting = 0;
    static constexpr int kBound = 1;

    explicit PVVillageManagerVC(QObject* parent = nullptr);
    ~PVVillageManagerVC() override;

    // Fetches both lists; the binding and unbinding pages run it after a success.
    void loadData();
    void reloadData(QAbstractButton* sender) override;
    // The bar's "添加" button.
    void bindAction();
    // A row's button: the row under it decides what opens.
    void unBindAction(QAbstractButton* sender);

    QVariantList bindArry() const { return m_bindArry; }
    QVariantList unbindArry() const { return m_unbindArry; }
    TableView* villageTableView() const { return m_villageTableView; }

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
    void viewWillAppear(bool animated) override;

private:
    void showLoadFailure(int status, const QString& tips);
    QVariantList rowsOf(int section) const;

    // A load started while the page was off screen: the next appearance needs none of its own.
    bool m_readWhileAway = false;
    QVariantList m_bindArry;
    QVariantList m_unbindArry;
    QPointer<TableView> m_villageTableView;
};
