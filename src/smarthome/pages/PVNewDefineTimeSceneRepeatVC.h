#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

// The weekday picker ("PVNewDefineTimeSceneRepeatVC" of "NewSmartHomeStoryboard"; the scene
// editor's segue "newAddSceneVCToNewDefineTimeSceneRepeatVC", and the camera's alarm period): a
// title row and the seven days "星期日" to "星期六", each switched on or off by a tap. It works on
// the opener's own flag list ("1" chosen, "0" not; index 0 Sunday to 6 Saturday; entries after
// the seventh are left alone): a tap changes the list at once. The back button hands the list to
// the block and pops the page; without a block it does nothing. The title row takes no tap.
//
// Object names: "tableViewOutlet"; rows have the day's label (tag 1000) and its image (tag 1001,
// "SH_addRoomChooseImg" for a chosen day, "SH_roomListDeleteRoomBG" for one not chosen).
class PVNewDefineTimeSceneRepeatVC final : public PVBaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate {
    Q_OBJECT
public:
    using Flags = std::shared_ptr<QStringList>;
    using Block = std::function<void(const Flags& timePriodArr)>;
    static inline const QStringList kDayNames{QStringLiteral("星期日"), QStringLiteral("星期一"),
                                              QStringLiteral("星期二"), QStringLiteral("星期三"),
                                              QStringLiteral("星期四"), QStringLiteral("星期五"),
                                              QStringLiteral("星期六")};
    static inline const QString kChosenImage = QStringLiteral("SH_addRoomChooseImg");
    static inline const QString kNotChosenImage = QStringLiteral("SH_roomListDeleteRoomBG");
    static constexpr int kTitleRowHeight = 50;
    static constexpr int kDayRowHeight = 41;

    explicit PVNewDefineTimeSceneRepeatVC(QObject* parent = nullptr);

    void setTimePriodArr(const Flags& flags) { m_timePriodArr = flags; }
    Flags timePriodArr() const { return m_timePriodArr; }
    void setBlock(Block block) { m_block = std::move(block); }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }

    void back(QAbstractButton* sender) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Flags m_timePriodArr;
    Block m_block;
    QPointer<TableView> m_tableViewOutlet;
};
