// The scene editor's members and their actions, the member grid and the icon grid, the delay
// panel with its "其他" alert, and the time panel's wheels.

#include "ChooseDeviceCell.h"
#include "PVNewAddSceneVC.h"
#include "RoomIconCell.h"
#include "SmartHomePageSupport.h"
#include "ZoneDelayRule.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/StatusMessage.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const QString kMemberCell = QStringLiteral("addSceneDeviceCell");
const QString kAddImage = QStringLiteral("SH_firstPageAddShortCutBG");
const QString kOnPrefix = QStringLiteral("(开)");
const QString kOffPrefix = QStringLiteral("(关)");
const QString kArmPrefix = QStringLiteral("(布防)");
const QString kDisarmPrefix = QStringLiteral("(撤防)");

bool isHouseAction(const QString& controlType) {
    return controlType == ControlType::Arm || controlType == ControlType::Disarm ||
           controlType == ControlType::AllOn || controlType == ControlType::AllOff;
}

// A member's name with its action's prefix: on / off, or armed / disarmed for a sensor.
void markAction(const PVSHDevice::Ptr& member, const QString& name, bool on) {
    const bool sensor = member->contrl_type() == ControlType::Sensor;
    const QString prefix = sensor ? (on ? kArmPrefix : kDisarmPrefix) : (on ? kOnPrefix : kOffPrefix);
    member->setDev_name(prefix + name);
    member->setDev_status(on ? DeviceState::On : DeviceState::Off);
}

int rowsOf(qsizetype count) {
    return int((count + 3) / 4);
}
} // namespace

// --- members --------------------------------------------------------------------------------------

void PVNewAddSceneVC::sceneDeviceGetMsg() {
    for (const PVSHDevice::Ptr& member : std::as_const(m_sceneDeviceArr)) {
        if (isHouseAction(member->contrl_type())) {
            member->setIsScene(QStringLiteral("0"));
            continue;
        }
        // The gateway's names carry no prefix; the state stays as the gateway gave it.
        const QString status = member->dev_status();
        markAction(member, member->dev_name(), status == DeviceState::On);
        member->setDev_status(status);
    }
}

void PVNewAddSceneVC::didSelectDevices(const QList<SceneMemberChoice>& items) {
    m_sceneDeviceArr = PVSHDevice::List();
    for (const SceneMemberChoice& item : items) {
        if (item.isScene == QLatin1String("1")) {
            if (!item.scene) continue;
            auto member = std::make_shared<PVSHDevice>();
            member->setDev_name(kOnPrefix + item.scene->scene_name());
            member->setDev_id(item.scene->scene_id());
            member->setContrl_type(item.scene->scene_type());
            member->setDev_status(DeviceState::On);
            member->setIcon_id(item.scene->scene_icon());
            member->setDev_type(QStringLiteral("1"));
            m_sceneDeviceArr.append(member);
            continue;
        }
        if (!item.device) continue;
        if (isHouseAction(item.device->contrl_type()))
            item.device->setIsScene(QStringLiteral("0"));
        else
            markAction(item.device, item.device->dev_name(), true);
        m_sceneDeviceArr.append(item.device);
    }
    reloadMemberGrid();
}

void PVNewAddSceneVC::memberTapped(int item) {
    const PVSHDevice::Ptr member = m_sceneDeviceArr.value(item);
    if (!member) return;
    const QString type = member->contrl_type();
    static const std::pair<const QString*, const char*> fixed[] = {
        {&ControlType::AllOn, "全开无需操作"},
        {&ControlType::AllOff, "全关无需操作"},
        {&ControlType::Arm, "一键布防无需操作"},
        {&ControlType::Disarm, "一键撤防无需操作"}};
    for (const auto& [controlType, message] : fixed) {
        if (type != *controlType) continue;
        StatusMessage::show(QString::fromUtf8(message));
        return;
    }
    const int prefixLength = int((type == ControlType::Sensor ? kArmPrefix : kOnPrefix).size());
    markAction(member, member->dev_name().mid(prefixLength), member->dev_status() != DeviceState::On);
    reloadMemberGrid();
}

// --- the grids ------------------------------------------------------------------------------------

void PVNewAddSceneVC::reloadIconGrid() {
    m_iconGridHeight = rowsOf(m_sceneIconNames.size()) * kIconRowHeight;
    layoutContent();
    m_iconGrid->reloadData();
}

void PVNewAddSceneVC::reloadMemberGrid() {
    m_memberGridHeight = rowsOf(m_sceneDeviceArr.size() + 1) * kMemberRowHeight;
    layoutContent();
    m_memberGrid->reloadData();
}

int PVNewAddSceneVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(section);
    // Each count sets the grid's height: its rows of four.
    if (collectionView == m_memberGrid) {
        m_memberGridHeight = rowsOf(m_sceneDeviceArr.size() + 1) * kMemberRowHeight;
        return int(m_sceneDeviceArr.size()) + 1;
    }
    m_iconGridHeight = rowsOf(m_sceneIconNames.size()) * kIconRowHeight;
    return int(m_sceneIconNames.size());
}

CollectionViewCell* PVNewAddSceneVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    const int item = indexPath.item();
    if (collectionView == m_memberGrid) {
        auto* cell = static_cast<ChooseDeviceCell*>(
            collectionView->dequeueReusableCellWithReuseIdentifier(kMemberCell, indexPath));
        if (item >= m_sceneDeviceArr.size()) {
            cell->setItem(kAddImage, QStringLiteral("添加"));
        } else {
            const PVSHDevice::Ptr member = m_sceneDeviceArr.at(item);
            cell->setItem(member->iconImgName(), member->dev_name());
        }
        return cell;
    }
    const QString identifier = item == 0 || item == 4   ? QStringLiteral("sceneCell00")
                               : item == 3 || item == 7 ? QStringLiteral("sceneCell02")
                                                        : QStringLiteral("sceneCell01");
    auto* cell = static_cast<RoomIconCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
    cell->setIcon(m_sceneIconNames.value(item), item, item == m_selectedIconIndex);
    return cell;
}

std::optional<QSizeF> PVNewAddSceneVC::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                              CollectionViewLayout* layout,
                                                              const IndexPath& indexPath) {
    Q_UNUSED(layout);
    if (collectionView == m_memberGrid) return QSizeF(Screen::width() / 4.0, kMemberRowHeight);
    return SmartHomePageSupport::iconGridItemSize(indexPath.item(), kIconRowHeight, true);
}

void PVNewAddSceneVC::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {
    if (collectionView == m_memberGrid) {
        if (indexPath.item() >= m_sceneDeviceArr.size())
            StoryboardSegue::performSegueWithIdentifier(this, kToMembers, this);
        else
            memberTapped(indexPath.item());
        return;
    }
    m_selectedIconIndex = indexPath.item();
    collectionView->reloadData();
}

// --- the delay panel ------------------------------------------------------------------------------

void PVNewAddSceneVC::commonChooseYanShiBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    slidePanel(m_delayPanel, &m_delayPanelLocation, kPanelShown);
}

void PVNewAddSceneVC::cancleCommonChooseYanShiBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    slidePanel(m_delayPanel, &m_delayPanelLocation, kPanelHidden);
}

int PVNewAddSceneVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(m_delayChoices.size());
}

TableViewCell* PVNewAddSceneVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableViewCell* cell =
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("yanShiCell"), indexPath);
    cell->textLabel()->setText(m_delayChoices.value(indexPath.row));
    return cell;
}

std::optional<qreal> PVNewAddSceneVC::heightForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return kDelayRowHeight;
}

void PVNewAddSceneVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    slidePanel(m_delayPanel, &m_delayPanelLocation, kPanelHidden);
    if (indexPath.row == m_delayChoices.size() - 1)
        showYanShiAlert();
    else
        m_delayLabel->setText(m_delayChoices.value(indexPath.row));
}

void PVNewAddSceneVC::showYanShiAlert() {
    AlertController* alert =
        ZoneDelayRule::showDialog(this, [this](const QString& text) { yanShiAlertConfirmed(text); });
    Tag::set(alert->view(), kDelayAlertTag);
}

void PVNewAddSceneVC::yanShiAlertConfirmed(const QString& text) {
    const QString refusal = ZoneDelayRule::refusal(text);
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    m_delayLabel->setText(Foundation::formatted(QStringLiteral("%@s"), {text}));
}

// --- the time panel -------------------------------------------------------------------------------

void PVNewAddSceneVC::defineTimeChooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    slidePanel(m_timePanel, &m_timePanelLocation, kPanelShown);
}

void PVNewAddSceneVC::cancleDefineTimeChooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    slidePanel(m_timePanel, &m_timePanelLocation, kPanelHidden);
}

int PVNewAddSceneVC::numberOfComponentsInPickerView(PickerView* pickerView) {
    Q_UNUSED(pickerView);
    return 2;
}

int PVNewAddSceneVC::numberOfRowsInComponent(PickerView* pickerView, int component) {
    Q_UNUSED(pickerView);
    return component == 0 ? 24 : 60;
}

QString PVNewAddSceneVC::titleForRow(PickerView* pickerView, int row, int component) {
    Q_UNUSED(pickerView);
    return component == 0 ? m_hourChoices.value(row) : m_minuteChoices.value(row);
}

QWidget* PVNewAddSceneVC::viewForRow(PickerView* pickerView, int row, int component, QWidget* reusingView) {
    auto* label = qobject_cast<QLabel*>(reusingView);
    if (!label) label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); background: transparent;"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setText(titleForRow(pickerView, row, component));
    return label;
}

void PVNewAddSceneVC::didSelectRow(PickerView* pickerView, int row, int component) {
    Q_UNUSED(pickerView);
    if (component == 0)
        m_hourLabel->setText(m_hourChoices.value(row));
    else
        m_minuteLabel->setText(m_minuteChoices.value(row));
}
