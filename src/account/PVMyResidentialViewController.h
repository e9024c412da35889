#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// My villages, "小区切换" (scene "MyResidentialViewController" of "MainStoryboard"): a logged-in user
// switches the selected village among the villages of the bound houses (the bind list, fetched
// and stored anew: "user/req/binds" without "version", one entry per village, the last) and the
// recent villages ("userCommonInfo" less the bound ones), or goes on to the village picker (the
// change button, mode "firstVC"). The lists are read on each appearance, and the rows of the
// village selected then carry a mark. A choice stores the village as the selected one (a bound one also joins
// the recent villages), resets "localDoorMsg", runs the opener's callback, pops the page, drops the village's
// property-office phones and posts "ChangeCommunity". The bar's clear button forgets every recent
// village but the selected one.
//
// Object names: "mTableView", "changeVillageBtn", "cleanBtn" (in the navigation bar); row labels by
// tag (1001 name or header text, 1003 position) and the mark, tag 1005.
class PVMyResidentialViewController final : public PVBaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate {
    Q_OBJECT
public:
    using Block = std::function<void(const QString& name, const QString& villageId)>;

    static inline const QString kBindSectionCell = QStringLiteral("bindSectionCell");
    static inline const QString kBindCell = QStringLiteral("bindCell");
    static inline const QString kNullCell = QStringLiteral("nullCell");
    static inline const QString kScanSectionCell = QStringLiteral("scanSectionCell");
    static constexpr int kNameTag = 1001;
    static constexpr int kPositionTag = 1003;
    static constexpr int kMarkTag = 1005;
    static constexpr qreal kHeaderRowHeight = 30;
    static constexpr qreal kVillageRowHeight = 58;
    static constexpr qreal kSpacerRowHeight = 36;

    explicit PVMyResidentialViewController(QObject* parent = nullptr);
    ~PVMyResidentialViewController() override;

    void setBlock(Block block) { m_block = std::move(block); }

    void chageResAction(QAbstractButton* sender);
    void cleanCommVillage(QAbstractButton* sender);
    void loadData();
    void getUserBindInfoWithUserId(const QString& userId);
    void reloadData(QAbstractButton* sender) override;
    void saveSelectVillage(const QString& name, const QString& villageId, const QString& lat,
                           const QString& lng);
    // Adds the bound village's record {"id", "des", "pos"} to the recent villages, once.
    void saveVillage(const QVariantMap& entry);

    TableView* tableView() const { return m_mTableView; }
    QPushButton* changeVillageBtn() const { return m_changeVillageBtn; }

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Row { BoundHeader, Bound, Spacer, RecentHeader, Recent, None };
    Row rowKind(const IndexPath& indexPath) const;
    void layoutContent();
    void showLoadFailure(double height, int status, const QString& tips);
    void choose(const IndexPath& indexPath);
    bool isSelected(const QVariant& villageId) const;

    QString m_userId;
    QVariantMap m_selectVillage;
    QVariantList m_bound;
    QVariantList m_recent;
    Block m_block;
    QPointer<TableView> m_mTableView;
    QPointer<QPushButton> m_changeVillageBtn;
};
