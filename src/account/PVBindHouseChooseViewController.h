#pragma once

#include "PVBindHouseChooseDelegate.h"
#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantList>

// The pop-up list of one level of a village's structure (phase, building, unit, floor or room),
// shown with a fade over the bind page: its title names the level, its rows are the children of
// the parent node ("village/struct/load" with "pid" and "type"), one tap hands the entry to the
// delegate and closes the list; the close button closes it too.
//
// Object names: "titleLable", "closeBtn", "mTableView".
class PVBindHouseChooseViewController final : public PVBaseViewController,
                                              public TableViewDataSource,
                                              public TableViewDelegate {
    Q_OBJECT
public:
    // The tags of the bind page's five structure fields.
    static constexpr int kPhaseTag = 1007;
    static constexpr int kBuildingTag = 1001;
    static constexpr int kUnitTag = 1002;
    static constexpr int kFloorTag = 1003;
    static constexpr int kRoomTag = 1004;
    static constexpr qreal kRowHeight = 41;
    static constexpr int kLineTag = 1000;
    static inline const QString kCellIdentifier = QStringLiteral("Cell");

    explicit PVBindHouseChooseViewController(QObject* parent = nullptr);
    ~PVBindHouseChooseViewController() override;

    // Not owned; dropped when it is destroyed, if it is a QObject.
    void setDelegate(PVBindHouseChooseDelegate* delegate) { m_delegate = delegate; }

    // Shows the list of the children of `parentId` (of level `type`) for the field over `page`.
    void chooseInfoWithVC(ViewController* page, QLineEdit* textField, const QString& parentId,
                          const QString& type);
    void getbuildingListWithVillageId(const QString& parentId, const QString& type);
    void loadData();
    void closeAction(QAbstractButton* sender);

    // The list's title for a field's tag: "选择小区分期" ... "选择小区房间".
    static QString titleForTag(int tag);

    QVariantList mData() const { return m_mData; }
    QString type() const { return m_type; }
    QString identifyStr() const { return m_identifyStr; }
    QLineEdit* textField() const { return m_mTextField; }
    QLabel* titleLabel() const { return m_titleLable; }
    TableView* tableView() const { return m_mTableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void present();
    void dismissPopup();

    InterfacePointer<PVBindHouseChooseDelegate> m_delegate;
    QVariantList m_mData;
    QPointer<QLineEdit> m_mTextField;
    QString m_identifyStr;
    QString m_type;
    QPointer<ViewController> m_currentVC;
    bool m_dismissing = false;     // fading out
    bool m_presentPending = false; // shown again once the fade has ended
    QPointer<QLabel> m_titleLable;
    QPointer<QPushButton> m_closeBtn;
    QPointer<TableView> m_mTableView;
};
