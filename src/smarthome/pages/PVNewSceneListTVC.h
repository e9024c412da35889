#pragma once

#include "GroupedListPage.h"
#include "gateway/PVSHScene.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class ActGate;

// The current house's scenes ("PVNewSceneListTVC" of "NewSmartHomeStoryboard", opened from the
// home page's 场景): common, timed and linkage scenes in the grouped accordion table
// (GroupedListPage), one group open at a time, a detail row with edit, delete (and for a common
// scene pair) under at most one scene; under the list the four house-wide buttons 全开, 全关, 布防
// and 撤防 (ALO, ALN, OKA, OKU).
//
// Every appearance asks the gateway for the scene room (LCD for room "1") and shows the fresh
// list, stored first; "600" and no answer in time show the stored scenes. A tap on a scene runs
// it (HDS) or switches it (HDT, HAL); the gateway's DSC shows the new state. Edit asks for the
// scene's members (GSD) and opens the scene editor; delete asks first (DSS, DTL, DAL); pair opens
// the pairing page for the scene key. It listens to the gateway only while on screen.
//
// A scene run or switched, a house-wide button and a delete are acts (ActGate), one at a time,
// each with the busy indicator "请稍后..." and its 取消: one whose answer did not come (cancelled,
// no answer in time, or the page left meanwhile) or that the gateway refused has the page read
// the scene list again (GatewayStateRead) and show it before its next act; a tap meanwhile sends
// nothing (a delete that went through is not sent twice).
//
// Object names: "tableViewOutlet", "rightBarButton" ("添加"), the fixed buttons
// "sceneGuDingBtn3000" to "sceneGuDingBtn3003"; rows and headers are RoomContentCell,
// MoreContentCell and GroupedTableRows::headerView.
class PVNewSceneListTVC final : public GroupedListPage {
    Q_OBJECT
public:
    static inline const QString kToAddScene = QStringLiteral("newSceneListVCToNewAddSceneVC");
    static inline const QString kEmptyTip =
        QStringLiteral("亲，您目前暂无场景列表哦~，您现在就可以去添加的呢。");
    static inline const QString kAddSceneTitle = QStringLiteral("添加场景");
    static inline const QString kDeleteQuestion = QStringLiteral("您确定要删除%@场景吗？");
    static constexpr int kFixedButtonTagBase = 3000;
    // The area under the list that holds the fixed buttons, and the bars above it.
    static constexpr int kFixedAreaHeight = 87;
    static constexpr int kBarsHeight = 64;
    static constexpr int kPairButtonTag = 10003;
    static constexpr int kCommonRowHeight = 50;
    static constexpr int kTimedRowHeight = 60;

    explicit PVNewSceneListTVC(QObject* parent = nullptr);

    static void registerSegues();
    // The current house's stored scenes (the scene list's rows as the gateway last sent them), as
    // records in store order.
    static PVSHScene::List storedScenes();
    // The gateway's answer to the scene devices' request as the scene editor takes it: a record
    // per entry of "DA" ({"CT", "DI", "DN", "DT", "II", "DH"}, a scene's kinds marked as scenes).
    static PVSHDevice::List sceneMembersOf(const QVariantMap& message);
    // A scene's new state ("DA" {"CT", "DI", "DS"}) given to the one scene of that kind and id in
    // the groups; false when none is there.
    static bool applySceneState(const QList<PVSHGroup>& groups, const QVariantMap& message);

    void setRoomArr(const QVariantList& rooms) override { m_roomArr = rooms; }
    void setSelectRoomMsg(const QVariantMap& room) override { m_selectRoomMsg = room; }
    int tableViewHeight() const { return m_tableViewHeight; }
    PVSHScene::Ptr editScene() const { return m_editScene; }
    // The scene a table row stands for (a detail row: the scene above it), or nullptr.
    PVSHScene::Ptr sceneAt(const IndexPath& indexPath) const;
    QPushButton* fixedButton(int tag) const;

    void refreshData();
    void mqttAndLocal(const Notification& notification) override;
    void tableViewBtnChick(QPushButton* button);
    void chickBtnListern(QPushButton* button) override;
    void sceneGuDingBtnListern(QPushButton* button);
    void addScene(QPushButton* button);
    void reloadData(QAbstractButton* sender) override;

    // TableViewDataSource / TableViewDelegate.
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void didGetSceneListWith(const QVariantMap& message);
    void didNoAPReplyWithDic();
    void didGetSceneDeviceArr(const QVariantMap& message);
    void defineAndLinkageDevstatechange(const QVariantMap& message);
    void showStoredList();
    void closeDetailRow();
    void editSceneAt(const PVSHScene::Ptr& scene);
    void confirmDelete(const PVSHScene::Ptr& scene);
    // Whether the list shows the scene (by its id and type).
    bool lists(const PVSHScene::Ptr& scene) const;
    void pairScene(const PVSHScene::Ptr& scene);
    void layoutContent();
    void fillSceneRow(TableViewCell* cell, const IndexPath& indexPath);
    // Sends an act through the gate (`send` hands its command to the codec), unless one is under
    // way or the gate is shut; `answers` are the message types that answer it.
    void act(const QStringList& answers, const std::function<void()>& send);
    // The act under way was answered by `message` (one of its types).
    void actAnswered(const QVariantMap& message);
    // The act under way ended without an answer (its wait ran out or was cancelled, or the page
    // stopped listening): the scenes are read again.
    void actUnanswered();
    void readScenes(const std::function<void(bool)>& settled);

    QVariantList m_roomArr;
    QVariantMap m_selectRoomMsg;
    PVSHScene::Ptr m_editScene;
    // Whether the detail button of the open detail row is known: an appearance forgets it (the
    // row and its place stay), so a tap on a scene then leaves the detail row open.
    bool m_detailButtonKnown = false;
    int m_tableViewHeight = 0;
    QList<QPointer<QPushButton>> m_fixedButtons;
    QPointer<ActGate> m_gate;
    // The answer types of the act under way (none: no act), and its command's wait.
    QStringList m_actAnswers;
    quint64 m_actWait = 0;
};
