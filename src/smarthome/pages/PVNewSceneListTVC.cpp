/*
 * Lists the stored scenes in groups, runs, edits, deletes and pairs them, and puts four house-wide
 * command buttons below the table. Gateway answers arrive in mqttAndLocal; a fresh list is written
 * to the store, and showStoredList rebuilds the groups and the table from there. Commands go
 * through act, one at a time: m_actAnswers names the answer types awaited and is empty when no act
 * is pending. Reading, editing and deleting check it first, so that they do not disturb a pending
 * act. The groups and the row bookkeeping in GroupedTableRows must be rebuilt together, because
 * rows are mapped through both.
 */
#include "PVNewSceneListTVC.h"

#include "GatewayStateRead.h"
#include "GroupedTableRows.h"
#include "MoreContentCell.h"
#include "RoomContentCell.h"
#include "SmartHomeForm.h"
#include "SmartHomePageSupport.h"
#include "SmartHomePagesScenes.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/LoadFailView.h"
#include "ui/UIAlertTool.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace SmartHomePageSupport;

namespace {
const QString kSceneRoom = RoomType::SceneRoom;
const QString kCommonCell = QStringLiteral("commonSceneCell");
const QString kTimedCell = QStringLiteral("defineTimeSceneCell");
const QString kLinkageCell = QStringLiteral("linkagSceneCell");
const QString kCommonDetailCell = QStringLiteral("CommonSceneMoreContentCell");
const QString kOtherDetailCell = QStringLiteral("defineTimeMoreContentCell");
constexpr int kFixedButtonHeight = 60;
// A delete or a run may be answered by any type of its list, so act waits for the whole list and
// the caller need not work out which one fits the scene's type.
const QStringList kDeleteAnswers{QStringLiteral("DSS"), QStringLiteral("DTL"), QStringLiteral("DAL")};
const QStringList kRunAnswers{QStringLiteral("HDS"), QStringLiteral("HDT"), QStringLiteral("HAL")};

// The four house-wide buttons: tag offset, title, picture digit, command.
struct FixedButton {
    const char* title;
    const char* picture;
    const char* command;
};
// The position of an entry is at once its tag offset, its column on screen and the index used when
// the button is tapped: position 2 is "布防" and sends "OKA". The loop in loadView and the check in
// sceneGuDingBtnListern both count on four entries.
constexpr FixedButton kFixedButtons[] = {
    {"全开", "0", "ALO"}, {"全关", "1", "ALN"}, {"布防", "2", "OKA"}, {"撤防", "3", "OKU"}};

// A stored scene row as the dictionary PVSHScene reads: the attributes of the same names.
QVariantMap sceneDictionary(const QVariantMap& row) {
    static const char* const keys[] = {"alarmDeviceId",  "alarmDeviceName", "sceneIcon",   "sceneId",
                                       "sceneMac",       "sceneName",       "sceneRoomId", "sceneState",
                                       "sceneTimeDelay", "sceneType",       "timerPriod",  "timerTime",
                                       "handleTime"};
    QVariantMap dic;
    // A key the row does not have is still inserted, with an invalid QVariant, so the dictionary
    // holds the full set of keys.
    for (const char* key : keys)
        dic.insert(QLatin1String(key), row.value(QLatin1String(key)));
    return dic;
}

// "%d时%d分" of minutes after midnight.
QString clockText(const QString& minutes) {
    // 485 gives 485 / 60 = 8 and 485 % 60 = 5, so "8时5分" without padding zeros. Text that is not a
    // number converts to 0 and reads "0时0分".
    const int value = minutes.toInt();
    return QStringLiteral("%1时%2分").arg(value / 60).arg(value % 60);
}
} // namespace

PVNewSceneListTVC::PVNewSceneListTVC(QObject* parent)
    : GroupedListPage(parent) {}

void PVNewSceneListTVC::registerSegues() {
    StoryboardSegue::registerSegue(kToAddScene, SmartHomePagesScenes::kAddScene);
}

// --- view --------------------------------------------------------------------------------------------

void PVNewSceneListTVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    SmartHomeForm::paintPageGrey(root);
    makeTable(root);
    // The button is connected once, when the factory makes the cell. Connecting on each dequeue
    // would add a further connection to a reused cell, and one tap would then be handled several
    // times.
    auto moreButton = [this](RoomContentCell* cell) {
        QPushButton* more = cell->moreButton();
        QObject::connect(more, &QPushButton::clicked, this, [this, more] { tableViewBtnChick(more); });
        return cell;
    };
    m_tableViewOutlet->registerCellFactory(
        kCommonCell, [moreButton] { return moreButton(new RoomContentCell(kCommonCell, false)); });
    m_tableViewOutlet->registerCellFactory(
        kTimedCell, [moreButton] { return moreButton(new RoomContentCell(kTimedCell, true)); });
    m_tableViewOutlet->registerCellFactory(
        kLinkageCell, [moreButton] { return moreButton(new RoomContentCell(kLinkageCell, true)); });
    for (const QString& identifier : {kCommonDetailCell, kOtherDetailCell}) {
        // The identifier is captured by value, because the factory is called long after this loop
        // and its list are gone.
        m_tableViewOutlet->registerCellFactory(identifier, [this, identifier] {
            auto* cell = new MoreContentCell(identifier, identifier == kCommonDetailCell);
            // pairButton() can be null, hence the check in the loop body before connecting.
            for (QPushButton* button : {cell->editButton(), cell->deleteButton(), cell->pairButton()})
                if (button)
                    QObject::connect(button, &QPushButton::clicked, this,
                                     [this, button] { tableViewBtnChick(button); });
            return cell;
        });
    }
    for (int i = 0; i < 4; ++i) {
        const FixedButton& spec = kFixedButtons[i];
        // The root view owns the buttons and they get no position here; layoutContent places them
        // once the table height is known.
        auto* button = new QPushButton(QString::fromUtf8(spec.title), root);
        button->setObjectName(QStringLiteral("sceneGuDingBtn%1").arg(kFixedButtonTagBase + i));
        button->setIcon(
            Image::named(QStringLiteral("SH_allOpenOrAllClose%1").arg(QLatin1String(spec.picture))));
        button->setIconSize(QSize(30, 30));
        button->setFlat(true);
        button->setStyleSheet(
            QStringLiteral("color: rgb(52, 52, 52); background-color: white; border: none;"));
        Tag::set(button, kFixedButtonTagBase + i);
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, button] { sceneGuDingBtnListern(button); });
        m_fixedButtons << button;
    }
}

void PVNewSceneListTVC::layoutContent() {
    // A resize can reach the page before the table is made, and there is nothing to place then.
    if (!m_tableViewOutlet) return;
    const int width = view()->width();
    m_tableViewOutlet->setGeometry(0, 0, width, m_tableViewHeight);
    // Whole-number division can leave up to 3 points over, which the last button takes: a width of
    // 375 gives three buttons of 93 and a fourth of 375 - 279 = 96, so no gap shows at the right
    // edge.
    const int buttonWidth = width / 4;
    // Centres the buttons vertically in the strip of kFixedAreaHeight under the table.
    const int top = m_tableViewHeight + (kFixedAreaHeight - kFixedButtonHeight) / 2;
    for (int i = 0; i < m_fixedButtons.size(); ++i)
        if (QPushButton* button = m_fixedButtons.at(i))
            button->setGeometry(i * buttonWidth, top, i == 3 ? width - 3 * buttonWidth : buttonWidth,
                                kFixedButtonHeight);
}

bool PVNewSceneListTVC::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on afterwards in any case, so the base class still sees the resize.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewSceneListTVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("场景列表"));
    QPushButton* add = setRightBarButton(this, QStringLiteral("添加"));
    QObject::connect(add, &QPushButton::clicked, this, [this, add] { addScene(add); });
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    m_tableViewOutlet->setBackgroundColor(Qt::transparent);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableViewOutlet->setTableFooterView(new QWidget);
    // The timer ends the pull-to-refresh display even when the gateway stays silent; an LCD or
    // NoAPReply message ends it earlier.
    m_tableViewOutlet->setRefreshHeader(new RefreshHeader([this] {
        refreshData();
        Timer::after(kRefreshEndDelay, this, [this] { endRefreshing(); });
    }));
    // Groups and row bookkeeping are emptied together before the table gets its data source, so
    // its first questions meet a consistent empty list.
    m_groups.clear();
    GroupedTableRows::initCellManagerArr({});
    m_detailButtonKnown = false;
    // Has to be set before layoutContent, which uses it both as the table's height and as the top
    // of the button strip. It comes from the screen height, so a later resize of the view changes
    // the widths but not this value.
    m_tableViewHeight = Screen::height() - kBarsHeight - kFixedAreaHeight;
    layoutContent();
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
    // The gate calls readScenes when it wants the scenes read again, and readScenes reports back
    // through the callback it is given. refreshData can run without a gate, whereas act refuses to
    // send without one.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readScenes(settled); }, PVNewAPSetHomePageVC::kCheckNetwork);
}

void PVNewSceneListTVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Also when the page was made before it had its navigation stack.
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    slideBottomBar(this, false);
    // The open detail row stays (its place keeps the rows below it mapped) until the list is
    // built again; only its button is forgotten.
    m_detailButtonKnown = false;
    // Listening starts before the request goes out, so its answer cannot arrive unheard.
    listenToGateway();
    showCommandWait();
    refreshData();
}

QPushButton* PVNewSceneListTVC::fixedButton(int tag) const {
    // Returns null for a tag outside the button range, and also when the button itself has already
    // been destroyed with its view.
    const int index = tag - kFixedButtonTagBase;
    return index >= 0 && index < m_fixedButtons.size() ? m_fixedButtons.at(index).data() : nullptr;
}

// --- loading --------------------------------------------------------------------------------------

void PVNewSceneListTVC::refreshData() {
    // A read now would replace the wait of an act under way, whose answer this page (away
    // meanwhile) may not have heard: the act's end is unknown, and its re-read reads the list.
    if (!m_actAnswers.isEmpty()) {
        actUnanswered();
        return;
    }
    // While the gate is closed, the read goes through the gate, so that it learns the result and
    // can settle; a plain list request would refresh the rows but tell the gate nothing.
    if (m_gate && !m_gate->isOpen()) {
        m_gate->refresh();
        return;
    }
    // Nothing is returned here: the list comes back later as a message and is handled in
    // didGetSceneListWith.
    PVSHCommonMSg::share()->getRoomDveListWithRoomId(kSceneRoom);
}

void PVNewSceneListTVC::act(const QStringList& answers, const std::function<void()>& send) {
    // begin() is tested last on purpose: an act refused because another one is waiting must not
    // start anything in the gate.
    if (!m_actAnswers.isEmpty() || !m_gate || !m_gate->begin()) return;
    // Recorded before sending, so that an answer is recognised however soon it arrives.
    m_actAnswers = answers;
    // The wait can outlast the page, so its callback holds a guarded pointer and does nothing once
    // the page is gone.
    const QPointer<PVNewSceneListTVC> self(this);
    PVSHCommonMSg::showCommandWait([self] {
        if (self) self->actUnanswered();
    });
    send();
    // Taken after the command is sent, so it names the wait in force from then on. mqttAndLocal
    // uses it to tell a NoAPReply for this act from one for another request.
    m_actWait = PVSHCommonMSg::share()->currentWait();
}

void PVNewSceneListTVC::actAnswered(const QVariantMap& message) {
    // Cleared before the gate is told, so that a read started as a result no longer finds an act
    // pending and is not turned away in refreshData.
    m_actAnswers.clear();
    if (isSuccess(Values::text(message, "RS")))
        m_gate->accepted();
    else
        m_gate->unsettled(ActGate::ReadAgain::Now, kAnswerTextSeconds);
}

void PVNewSceneListTVC::actUnanswered() {
    // The end of a silent act can be reported by the wait's callback, by a NoAPReply and by
    // refreshData. The first one clears the list and the later ones stop here, so the gate is told
    // once.
    if (m_actAnswers.isEmpty()) return;
    m_actAnswers.clear();
    m_gate->unsettled();
}

void PVNewSceneListTVC::readScenes(const std::function<void(bool)>& settled) {
    // settled is called whether the read worked or not, and even when the page is gone, because
    // the gate waits for it. The table is rebuilt only after a successful read on a living page.
    const QPointer<PVNewSceneListTVC> self(this);
    GatewayStateRead::scenes(this, [self, settled](bool read) {
        if (self && read) self->showStoredList();
        settled(read);
    });
}

void PVNewSceneListTVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Values::text(message, "MT");
    // Queues the call on the event loop, so the handler runs after the notification has been
    // delivered. The message is copied into the call, and Qt drops the call if the page is
    // destroyed first.
    const auto later = [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    if (type == QLatin1String("LCD")) {
        endRefreshing();
        later([this, message] { didGetSceneListWith(message); });
    } else if (type == QLatin1String("NoAPReply")) {
        endRefreshing();
        // Only the end of the act's own wait counts as the act going unanswered. Any other missing
        // answer falls back to the stored list.
        if (!m_actAnswers.isEmpty() && PVSHCommonMSg::endsWait(notification, m_actWait))
            actUnanswered();
        else
            later([this] { didNoAPReplyWithDic(); });
    } else if (type == QLatin1String("GSD")) {
        later([this, message] { didGetSceneDeviceArr(message); });
    } else if (kDeleteAnswers.contains(type)) {
        showAnswerText(message);
        // The act must be finished before refreshData is called: with m_actAnswers still filled,
        // refreshData would report the act as unanswered instead of reading the shortened list.
        if (m_actAnswers.contains(type)) actAnswered(message);
        if (isSuccess(Values::text(message, "RS"))) refreshData();
    } else if (QStringList{"SDC", "HDT", "HDS", "SNC", "HAL", "ALO", "ALN", "OKU", "OKA"}.contains(type)) {
        // The text is shown even when no act waits for the answer. No act started here waits for
        // SDC or SNC, so those two do nothing more than show it.
        showAnswerText(message);
        if (m_actAnswers.contains(type)) actAnswered(message);
    } else if (type == QLatin1String("DSC")) {
        const QString ct = Values::text(message.value(QStringLiteral("DA")).toMap(), "CT");
        // State reports for other control types are ignored here; only timed and linkage scenes
        // take a new state from them.
        if (ct == ControlType::TimedScene || ct == ControlType::LinkageScene)
            later([this, message] { defineAndLinkageDevstatechange(message); });
    } else {
        ProgressHUD::dismiss(this);
    }
}

void PVNewSceneListTVC::didGetSceneListWith(const QVariantMap& message) {
    const QString rs = Values::text(message, "RS");
    // 200 brings a new list, which is stored before it is shown; 600 shows the stored list
    // unchanged; 300 shows the answer's text and leaves the table alone. Any other code just ends
    // the busy indicator.
    if (rs == QLatin1String("200")) {
        ProgressHUD::dismiss(this);
        GatewayStateRead::storeScenes(message.value(QStringLiteral("DA")).toMap());
        showStoredList();
    } else if (rs == QLatin1String("600")) {
        ProgressHUD::dismiss(this);
        showStoredList();
    } else if (rs == QLatin1String("300")) {
        showAnswerText(message);
    } else {
        ProgressHUD::dismiss(this);
    }
}

void PVNewSceneListTVC::didNoAPReplyWithDic() {
    showStoredList();
    ProgressHUD::dismiss(this);
}

PVSHScene::List PVNewSceneListTVC::storedScenes() {
    // Each call makes new scene objects, so a scene held from before a rebuild is no longer the
    // object in m_groups even if it describes the same scene. Compare by id and type, as lists()
    // does, and not by pointer.
    PVSHScene::List scenes;
    for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getSceneData(QString()))
        scenes.append(PVSHScene::initWithDic(sceneDictionary(row)));
    return scenes;
}

void PVNewSceneListTVC::showStoredList() {
    m_groups = PVSHGroup::makeGroupWithSceneArr(storedScenes());
    // One size for each section, in the order of m_groups: groups of 3 and 5 scenes give {3, 5}.
    // The bookkeeping has to be replaced before reloadData, since the table asks for its rows
    // through it.
    QList<int> sizes;
    for (const PVSHGroup& group : std::as_const(m_groups))
        sizes << int(group.count());
    GroupedTableRows::initCellManagerArr(sizes);
    // The rebuild drops the open detail row, so its button must be forgotten too.
    m_detailButtonKnown = false;
    m_tableViewOutlet->reloadData();
    if (!m_groups.isEmpty()) {
        if (loadFaildView()) loadFaildView()->hide();
    } else {
        // With no group at all, a full-screen view with an add button covers the page; its tap
        // comes back through reloadData.
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, kEmptyTip, kAddSceneTitle);
    }
}

void PVNewSceneListTVC::defineAndLinkageDevstatechange(const QVariantMap& message) {
    if (applySceneState(m_groups, message)) m_tableViewOutlet->reloadData();
}

bool PVNewSceneListTVC::applySceneState(const QList<PVSHGroup>& groups, const QVariantMap& message) {
    // The groups are passed as const, yet the scene changes in place because they share it by
    // pointer. The search needs both type and id to match, stops at the first hit and returns
    // false when there is none, which spares the caller a table reload.
    const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
    const QString type = Values::text(da, "CT");
    const QString id = Values::text(da, "DI");
    for (const PVSHGroup& group : groups) {
        if (group.typeId() != type) continue;
        for (qsizetype i = 0; i < group.count(); ++i) {
            const PVSHScene::Ptr scene = group.scene(i);
            if (!scene || scene->scene_id() != id) continue;
            scene->setScene_status(Values::text(da, "DS"));
            return true;
        }
    }
    return false;
}

// --- table ------------------------------------------------------------------------------------------

PVSHScene::Ptr PVNewSceneListTVC::sceneAt(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= m_groups.size()) return nullptr;
    const PVSHGroup& group = m_groups.at(indexPath.section);
    // An open detail row shifts the rows below it, so the row number is not the scene's index and
    // has to go through itemAt. Taps on the detail row's buttons pass that row itself and rely on
    // the same mapping to find its scene.
    const int item = GroupedTableRows::itemAt(indexPath);
    return item >= 0 && item < group.count() ? group.scene(item) : nullptr;
}

std::optional<qreal> PVNewSceneListTVC::heightForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    if (GroupedTableRows::isMoreRow(indexPath)) return GroupedTableRows::kMoreRowHeight;
    // Timed and linkage rows share the other height, and a section outside the groups falls back
    // to it as well.
    const bool common = indexPath.section < m_groups.size() &&
                        m_groups.at(indexPath.section).typeId() == ControlType::CommonScene;
    return common ? kCommonRowHeight : kTimedRowHeight;
}

TableViewCell* PVNewSceneListTVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QString type =
        indexPath.section < m_groups.size() ? m_groups.at(indexPath.section).typeId() : QString();
    if (GroupedTableRows::isMoreRow(indexPath)) {
        const bool common = type == ControlType::CommonScene;
        auto* cell = static_cast<MoreContentCell*>(tableView->dequeueReusableCellWithIdentifier(
            common ? kCommonDetailCell : kOtherDetailCell, indexPath));
        // Cells are reused, so the tags that tableViewBtnChick switches on are set on each
        // dequeue.
        Tag::set(cell->editButton(), GroupedTableRows::kEditButtonTag);
        Tag::set(cell->deleteButton(), GroupedTableRows::kDeleteButtonTag);
        if (cell->pairButton()) Tag::set(cell->pairButton(), kPairButtonTag);
        return cell;
    }
    // Anything that is neither a common nor a timed scene gets the linkage cell.
    const QString identifier = type == ControlType::CommonScene  ? kCommonCell
                               : type == ControlType::TimedScene ? kTimedCell
                                                                 : kLinkageCell;
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier, indexPath);
    fillSceneRow(cell, indexPath);
    return cell;
}

void PVNewSceneListTVC::fillSceneRow(TableViewCell* tableCell, const IndexPath& indexPath) {
    auto* cell = static_cast<RoomContentCell*>(tableCell);
    const PVSHGroup& group = m_groups.at(indexPath.section);
    if (const PVSHScene::Ptr scene = sceneAt(indexPath)) {
        // The picture depends on the scene's status, which is why a reload is enough to show a
        // state changed by applySceneState.
        cell->setIconName(
            scene->sceneIconNameStr(scene->scene_type(), scene->scene_status(), QStringLiteral("0")));
        cell->nameLabel()->setText(scene->scene_name());
        cell->setHandleTime(scene->handleTime());
        // Cells without a detail label return null and show just the name and icon.
        if (QLabel* detail = cell->detailLabel()) {
            if (group.typeId() == ControlType::TimedScene)
                detail->setText(QStringLiteral("时间:%1 重复:%2")
                                    .arg(clockText(scene->timer_time()),
                                         PVSHCommonMSg::share()->timeProidNumToWeek(scene->period())));
            else
                detail->setText(QStringLiteral("联动探头:%1").arg(scene->security_dev_name()));
        }
    }
    GroupedTableRows::finishItemRow(cell, indexPath, int(group.count()), int(m_groups.size()));
}

QWidget* PVNewSceneListTVC::viewForHeaderInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    if (section < 0 || section >= m_groups.size()) return nullptr;
    const PVSHGroup& group = m_groups.at(section);
    return GroupedTableRows::headerView(section, GroupedTableRows::sceneMarkColor(group.typeId()),
                                        group.groupName(), int(group.count()),
                                        [this](QPushButton* button) { chickBtnListern(button); });
}

void PVNewSceneListTVC::chickBtnListern(QPushButton* button) {
    // Folding or unfolding a group changes which rows exist, so the detail button is forgotten
    // before the base handles the tap.
    m_detailButtonKnown = false;
    GroupedListPage::chickBtnListern(button);
}

void PVNewSceneListTVC::closeDetailRow() {
    m_detailButtonKnown = false;
    GroupedTableRows::closeOpenMoreRow(m_tableViewOutlet);
}

void PVNewSceneListTVC::tableViewBtnChick(QPushButton* button) {
    const IndexPath row = GroupedTableRows::rowOfButton(m_tableViewOutlet, button);
    if (!row.isValid()) return;
    switch (Tag::of(button)) {
    case GroupedTableRows::kMoreButtonTag: {
        // Has to be read before moreButtonTapped, which changes the very state asked for here. The
        // button counts as known only when this tap opened the detail row, not when it closed it.
        const bool closing = GroupedTableRows::isAttached(row);
        GroupedTableRows::moreButtonTapped(m_tableViewOutlet, row);
        m_detailButtonKnown = !closing;
        break;
    }
    case GroupedTableRows::kEditButtonTag:
        if (const PVSHScene::Ptr scene = sceneAt(row)) editSceneAt(scene);
        break;
    case GroupedTableRows::kDeleteButtonTag:
        if (const PVSHScene::Ptr scene = sceneAt(row)) confirmDelete(scene);
        break;
    case kPairButtonTag:
        if (const PVSHScene::Ptr scene = sceneAt(row)) pairScene(scene);
        break;
    default:
        break;
    }
}

void PVNewSceneListTVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (GroupedTableRows::isMoreRow(indexPath)) return;
    // The scene is looked up before the detail row closes, because closing moves the rows below
    // it. With a detail row at row 1, row 3 holds item 2; once it is closed, row 3 would mean item
    // 3 and another scene would run.
    const PVSHScene::Ptr scene = sceneAt(indexPath);
    if (!scene) return;
    // A detail row left open from before the page last appeared is not closed here, since
    // viewWillAppear has cleared the flag.
    if (m_detailButtonKnown) closeDetailRow();
    act(kRunAnswers, [scene] { PVSHCommonMSg::share()->handleScene(scene, scene->scene_type()); });
    tableView->reloadData();
}

// --- actions ----------------------------------------------------------------------------------------

void PVNewSceneListTVC::addScene(QPushButton* button) {
    Q_UNUSED(button);
    // Forgets a scene edited earlier; prepareForSegue would otherwise hand it to the editor, and
    // adding would turn into editing.
    m_editScene.reset();
    StoryboardSegue::performSegueWithIdentifier(this, kToAddScene, this);
}

void PVNewSceneListTVC::reloadData(QAbstractButton* sender) {
    // The button is recognised by its title, so any other sender, or none, does nothing.
    if (sender && sender->text() == kAddSceneTitle) addScene(nullptr);
}

void PVNewSceneListTVC::sceneGuDingBtnListern(QPushButton* button) {
    // Turns the tag back into the table position: kFixedButtonTagBase + 3 gives 3, which sends
    // "OKU".
    const int index = Tag::of(button) - kFixedButtonTagBase;
    if (index < 0 || index >= 4) return;
    const QString command = QLatin1String(kFixedButtons[index].command);
    // The gateway answers with the command's own name, so the command is also the one answer type
    // to wait for.
    act({command},
        [command] { PVSHCommonMSg::share()->handleAlertOrUnalertOrAllOpenOrAllCloseScene(command); });
}

void PVNewSceneListTVC::editSceneAt(const PVSHScene::Ptr& scene) {
    // Its read would replace the wait of an act under way; a scene in doubt is read first.
    if (!m_actAnswers.isEmpty() || (m_gate && !m_gate->stateKnown())) return;
    showCommandWait();
    // Kept until the members of the scene arrive; the editor opens from didGetSceneDeviceArr and
    // not from here.
    m_editScene = scene;
    PVSHCommonMSg::share()->getOneSceneDeviceArr(scene->scene_id(), scene->scene_type());
}

void PVNewSceneListTVC::didGetSceneDeviceArr(const QVariantMap& message) {
    ProgressHUD::dismiss(this);
    // Any code but 200 leaves the page where it is, and so does an answer arriving when no scene
    // has been chosen.
    if (Values::text(message, "RS") != QLatin1String("200") || !m_editScene) return;
    // The members are put into the scene before the segue starts, because prepareForSegue passes
    // this same object to the editor.
    m_editScene->setSceneDeviceArr(sceneMembersOf(message));
    StoryboardSegue::performSegueWithIdentifier(this, kToAddScene, this);
}

PVSHDevice::List PVNewSceneListTVC::sceneMembersOf(const QVariantMap& message) {
    PVSHDevice::List members;
    for (const QVariant& entry : Values::list(message, "DA")) {
        const QVariantMap item = entry.toMap();
        auto device = std::make_shared<PVSHDevice>();
        const QString ct = Values::text(item, "CT");
        device->setContrl_type(ct);
        device->setDev_id(Values::text(item, "DI"));
        device->setDev_name(Values::text(item, "DN"));
        device->setDev_type(Values::text(item, "DT"));
        device->setIcon_id(Values::text(item, "II"));
        // A member's status is read from "DH", unlike a state report, which carries it in "DS".
        device->setDev_status(Values::text(item, "DH"));
        // A scene can itself be a member of another scene; the flag lets the editor tell such an
        // entry from a real device.
        const bool scene = ct == ControlType::CommonScene || ct == ControlType::TimedScene ||
                           ct == ControlType::LinkageScene;
        device->setIsScene(scene ? QStringLiteral("1") : QStringLiteral("0"));
        members.append(device);
    }
    return members;
}

void PVNewSceneListTVC::confirmDelete(const PVSHScene::Ptr& scene) {
    // Not while an act waits, nor while the scenes are in doubt (the tap reads them again).
    if (!m_actAnswers.isEmpty() || (m_gate && !m_gate->stateKnown())) return;
    // replace() changes the string it is called on, so it works on a copy and the shared question
    // keeps its "%@" for the next scene.
    const QString question = QString(kDeleteQuestion).replace(QLatin1String("%@"), scene->scene_name());
    m_editScene = scene;
    // The answer may come after the page is gone, so the page is held by a guarded pointer, while
    // the captured scene pointer keeps the scene itself alive.
    QPointer<PVNewSceneListTVC> self(this);
    UIAlertTool::shared()->showAlertView(
        this, QString(), question, QStringLiteral("取消"), QStringLiteral("确认"),
        [self, scene] {
            // The scenes read since the question may no longer hold it.
            if (!self || !self->lists(scene)) return;
            self->act(kDeleteAnswers, [scene] {
                PVSHCommonMSg::share()->deleteScene(scene->scene_id(), scene->scene_type());
            });
        },
        {});
}

bool PVNewSceneListTVC::lists(const PVSHScene::Ptr& scene) const {
    for (const PVSHGroup& group : m_groups) {
        for (qsizetype i = 0; i < group.count(); ++i) {
            const PVSHScene::Ptr listed = group.scene(i);
            // Both id and type have to match. Pointers would not do, because a list read while the
            // question was open consists of new objects.
            if (listed && listed->scene_id() == scene->scene_id() &&
                listed->scene_type() == scene->scene_type())
                return true;
        }
    }
    return false;
}

void PVNewSceneListTVC::pairScene(const PVSHScene::Ptr& scene) {
    // The pairing page takes a device, so the scene is presented as one through its type, id and
    // name; the other device fields keep their defaults.
    auto device = std::make_shared<PVSHDevice>();
    device->setContrl_type(scene->scene_type());
    device->setDev_id(scene->scene_id());
    device->setDev_name(scene->scene_name());
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(SharedScenes::kPairing);
    // As long as the page has not been pushed it belongs to this method, so it is deleted when
    // there is no stack to push it on.
    if (!page || !nav) {
        delete page;
        return;
    }
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) inputs->setDeviceMsg(device);
    nav->pushViewController(page, true);
}

void PVNewSceneListTVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    if (segue.identifier() != kToAddScene) return;
    auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController());
    if (!inputs) return;
    inputs->setRoomArr(m_roomArr);
    // Null after addScene, which means a new scene; after a "GSD" answer it is the chosen scene
    // with its members filled in.
    inputs->setScene(m_editScene);
}
