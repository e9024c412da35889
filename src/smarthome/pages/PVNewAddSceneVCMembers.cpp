// The scene editor's member grid and icon grid, the delay panel with its "其他" alert, and the
// time panel's wheels.

#include "ChooseDeviceCell.h"
#include "PVNewAddSceneVC.h"
#include "RoomIconCell.h"
#include "SmartHomePageSupport.h"
#include "ZoneDelayRule.h"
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

// Rows of four, rounded up: 0 items need 0 rows, 4 need 1, 5 need 2.
int rowsOf(qsizetype count) {
    return int((count + 3) / 4);
}
} // namespace

// --- members --------------------------------------------------------------------------------------

void PVNewAddSceneVC::didSelectDevices(const QList<SceneMemberChoice>& items) {
    // The number of members may have changed, so the grid needs a new height as well as new cells;
    // reloadMemberGrid does both.
    m_model.chooseMembers(items);
    reloadMemberGrid();
}

void PVNewAddSceneVC::memberTapped(int item) {
    QString refusal;
    // The model decides whether the member's action can be switched. On success the whole grid is
    // reloaded to show the new text; a refusal without text passes silently.
    if (m_model.switchMember(item, &refusal))
        reloadMemberGrid();
    else if (!refusal.isEmpty())
        StatusMessage::show(refusal);
}

// --- the grids ------------------------------------------------------------------------------------

void PVNewAddSceneVC::reloadIconGrid() {
    // The height is set before layoutContent so that the layout can use it, and the cells are
    // loaded last. Eight icons give two rows, 100 high.
    m_iconGridHeight = rowsOf(m_model.iconNames().size()) * kIconRowHeight;
    layoutContent();
    m_iconGrid->reloadData();
}

void PVNewAddSceneVC::reloadMemberGrid() {
    // The extra one is the "添加" tile after the last member. Three members fill one row of 76; a
    // fourth pushes the tile into a second row, 152 in all.
    m_memberGridHeight = rowsOf(m_model.members().size() + 1) * kMemberRowHeight;
    layoutContent();
    m_memberGrid->reloadData();
}

int PVNewAddSceneVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(section);
    // Each count sets the grid's height: its rows of four.
    if (collectionView == m_memberGrid) {
        // Only the stored height changes here, without a new layout; the reload methods are the
        // ones that lay the page out. Both must use the same formula.
        m_memberGridHeight = rowsOf(m_model.members().size() + 1) * kMemberRowHeight;
        return int(m_model.members().size()) + 1;
    }
    m_iconGridHeight = rowsOf(m_model.iconNames().size()) * kIconRowHeight;
    return int(m_model.iconNames().size());
}

CollectionViewCell* PVNewAddSceneVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    const int item = indexPath.item();
    if (collectionView == m_memberGrid) {
        auto* cell = static_cast<ChooseDeviceCell*>(
            collectionView->dequeueReusableCellWithReuseIdentifier(kMemberCell, indexPath));
        // The index just past the last member is the "添加" tile; didSelectItemAtIndexPath uses the
        // same boundary, so the two must change together.
        if (item >= m_model.members().size()) {
            cell->setItem(kAddImage, QStringLiteral("添加"));
        } else {
            const PVSHDevice::Ptr member = m_model.members().at(item);
            cell->setItem(member->iconImgName(), member->dev_name());
        }
        return cell;
    }
    // The cell depends on the column: items 0 and 4 start a row, 3 and 7 end one, the rest lie
    // between. The indices are spelled out for two rows, so item 8 would get the middle cell
    // although it starts a third.
    const QString identifier = item == 0 || item == 4   ? QStringLiteral("sceneCell00")
                               : item == 3 || item == 7 ? QStringLiteral("sceneCell02")
                                                        : QStringLiteral("sceneCell01");
    auto* cell = static_cast<RoomIconCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
    // value() gives an empty name for an index outside the list, where at() would not allow one.
    cell->setIcon(m_model.iconNames().value(item), item, item == m_model.iconIndex());
    return cell;
}

std::optional<QSizeF> PVNewAddSceneVC::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                              CollectionViewLayout* layout,
                                                              const IndexPath& indexPath) {
    Q_UNUSED(layout);
    // A quarter of the screen's width matches the four per row that rowsOf counts with; on a
    // screen 360 wide a cell is 90.
    if (collectionView == m_memberGrid) return QSizeF(Screen::width() / 4.0, kMemberRowHeight);
    return SmartHomePageSupport::iconGridItemSize(indexPath.item(), kIconRowHeight, true);
}

void PVNewAddSceneVC::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath) {
    if (collectionView == m_memberGrid) {
        // The tile opens the chooser, while a tap on a member switches its action in place.
        if (indexPath.item() >= m_model.members().size())
            StoryboardSegue::performSegueWithIdentifier(this, kToMembers, this);
        else
            memberTapped(indexPath.item());
        return;
    }
    // The whole grid is reloaded because two cells change: the old icon loses its mark and the new
    // one gains it.
    m_model.setIconIndex(indexPath.item());
    collectionView->reloadData();
}

// --- the delay panel ------------------------------------------------------------------------------

void PVNewAddSceneVC::commonChooseYanShiBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // The address of the location goes along with the panel, so that slidePanel can keep the
    // stored place in step with the view.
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
    // Clears the selection at once, so the row is not still highlighted when the panel is opened
    // again.
    tableView->deselectRowAtIndexPath(indexPath, false);
    slidePanel(m_delayPanel, &m_delayPanelLocation, kPanelHidden);
    // With the four choices, row 3 asks for a number, while rows 0 to 2 are turned into seconds by
    // secondsOf. The panel is already on its way out in both cases.
    if (indexPath.row == m_delayChoices.size() - 1)
        showYanShiAlert();
    else
        showDelay(SceneEditorModel::secondsOf(m_delayChoices.value(indexPath.row)));
}

void PVNewAddSceneVC::showDelay(const QString& seconds) {
    // The label is read back from the model, so a delay is worded the same way here as when the
    // page loads.
    m_model.setDelay(seconds);
    m_delayLabel->setText(m_model.delayText());
}

void PVNewAddSceneVC::showYanShiAlert() {
    // Nothing is returned to the caller: the typed text arrives later, in yanShiAlertConfirmed,
    // and until then the old delay stays.
    AlertController* alert =
        ZoneDelayRule::showDialog(this, [this](const QString& text) { yanShiAlertConfirmed(text); });
    Tag::set(alert->view(), kDelayAlertTag);
}

void PVNewAddSceneVC::yanShiAlertConfirmed(const QString& text) {
    // A refused text shows its reason and leaves the delay unchanged. An accepted one goes on as
    // typed, without secondsOf, since it carries no unit to remove.
    const QString refusal = ZoneDelayRule::refusal(text);
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    showDelay(text);
}

// --- the time panel -------------------------------------------------------------------------------

void PVNewAddSceneVC::defineTimeChooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    slidePanel(m_timePanel, &m_timePanelLocation, kPanelShown);
}

void PVNewAddSceneVC::cancleDefineTimeChooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Only puts the panel away. didSelectRow has already written each turn of a wheel to the
    // model, so nothing is taken back.
    slidePanel(m_timePanel, &m_timePanelLocation, kPanelHidden);
}

int PVNewAddSceneVC::numberOfComponentsInPickerView(PickerView* pickerView) {
    Q_UNUSED(pickerView);
    return 2;
}

int PVNewAddSceneVC::numberOfRowsInComponent(PickerView* pickerView, int component) {
    Q_UNUSED(pickerView);
    // Component 0 is the hour wheel, the other the minutes. The counts must equal the lengths of
    // m_hourChoices and m_minuteChoices, or rows would come up blank or be missing.
    return component == 0 ? 24 : 60;
}

QString PVNewAddSceneVC::titleForRow(PickerView* pickerView, int row, int component) {
    Q_UNUSED(pickerView);
    return component == 0 ? m_hourChoices.value(row) : m_minuteChoices.value(row);
}

QWidget* PVNewAddSceneVC::viewForRow(PickerView* pickerView, int row, int component, QWidget* reusingView) {
    // qobject_cast gives null both for no view and for one that is not a label, and a new label is
    // made in either case. The styling below is applied to reused labels too, so both kinds look
    // alike.
    auto* label = qobject_cast<QLabel*>(reusingView);
    if (!label) label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); background: transparent;"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    // Taken from titleForRow so that the drawn text and the plain title cannot differ.
    label->setText(titleForRow(pickerView, row, component));
    return label;
}

void PVNewAddSceneVC::didSelectRow(PickerView* pickerView, int row, int component) {
    Q_UNUSED(pickerView);
    if (component == 0) {
        // The row number is the value: row 7 of the first wheel sets hour 7, and the label shows
        // "07" from the list. It takes effect at once, with no confirming step.
        m_model.setHour(row);
        m_hourLabel->setText(m_hourChoices.value(row));
    } else {
        m_model.setMinute(row);
        m_minuteLabel->setText(m_minuteChoices.value(row));
    }
}
