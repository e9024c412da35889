/*
 * Runs the form that adds a security sensor to the gateway or edits one, with m_deviceMsg as the
 * switch: null means add, set means edit. The picker choice sets the pictures and the alarm
 * options; saving copies the form into a device, sends it and waits for the answer in
 * mqttAndLocal. An accepted save leads through goOn either back or to the pairing page. When no
 * answer comes, the sensors are read again and readSensors finds out whether the save went
 * through. m_saving is true while a save is out, so its answer is handled once.
 */
#include "PVNewSHAddAnFangDeviceVC.h"

#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "smarthome/pages/GatewayStateRead.h"
#include "smarthome/pages/RoomIconCell.h"
#include "smarthome/pages/SmartHomeForm.h"
#include "smarthome/pages/SmartHomeNameRule.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "smarthome/pages/ZoneDelayRule.h"
#include "ui/Bootstrap.h"
#include "ui/PVEnlargeTouchArea.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <array>
#include <iterator>

using namespace SmartHomePageSupport;

namespace {
const QString kImageCell = QStringLiteral("chooseImgCell");
// Given to a new sensor as its class_id, and used as the room whose devices are read to check on a
// save that got no answer.
const QString kSecurityRoom = QStringLiteral("2");
const QColor kInk(50, 50, 50);
const QColor kCameraInk(204, 204, 204);
constexpr int kMargin = 15;
constexpr int kLineHeight = 44;
constexpr int kImageCellHeight = 56;
constexpr int kPickerHeight = 216;
constexpr int kTypePanelHeight = kPickerHeight + kLineHeight;

// Type index, name and picture stem; the camera has one picture of its own.
struct SensorType {
    const char* name;
    const char* stem;
};
// The row number is what the picker returns and what dev_type stores, so the order is part of the
// saved data: 3 is 红外幕帘. Moving a row would give sensors already stored another type.
const SensorType kTypes[] = {{"门磁", "mc"},       {"烟感", "yg"}, {"燃气", "rq"},       {"红外幕帘", "hwml"},
                             {"广角红外", "hwds"}, {"窗磁", "cc"}, {"紧急求助", "jjqz"}, {"摄像头", nullptr}};
constexpr int kTypeCount = int(std::size(kTypes));

// Smoke, gas and emergency sensors are always armed and raise the alarm at once.
bool isForced(int type) {
    // These are row numbers of kTypes and have to change together with its order.
    return type == 1 || type == 2 || type == 6;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& frame) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(frame);
    SmartHomeForm::setInk(label, kInk);
    return label;
}

QWidget* whiteView(QWidget* parent, const char* name) {
    auto* view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one view, so the white background does not spread to the labels and
    // buttons inside it.
    view->setStyleSheet(QStringLiteral("#%1 { background-color: white; }").arg(QLatin1String(name)));
    return view;
}
} // namespace

PVNewSHAddAnFangDeviceVC::PVNewSHAddAnFangDeviceVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSHAddAnFangDeviceVC::~PVNewSHAddAnFangDeviceVC() {
    // The observers capture this, so they must be gone before the page is, also when it is
    // destroyed without viewWillDisappear having run.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

QStringList PVNewSHAddAnFangDeviceVC::typeNames() {
    QStringList names;
    for (const SensorType& type : kTypes)
        names << QString::fromUtf8(type.name);
    return names;
}

QPushButton* PVNewSHAddAnFangDeviceVC::baojinlijiBtnOutlet() const {
    // value() gives null while the list is still empty, before loadView, where at() would need a
    // valid index. The three getters below rely on the same.
    return m_delayButtons.value(Immediate);
}
QPushButton* PVNewSHAddAnFangDeviceVC::baojin20sBtnOutlet() const {
    return m_delayButtons.value(Twenty);
}
QPushButton* PVNewSHAddAnFangDeviceVC::baojin40sBtnOutlet() const {
    return m_delayButtons.value(Forty);
}
QPushButton* PVNewSHAddAnFangDeviceVC::baojinOtherBtnOutlet() const {
    return m_delayButtons.value(Custom);
}

// --- view --------------------------------------------------------------------------------------------

void PVNewSHAddAnFangDeviceVC::loadView() {
    // Only creates and wires the widgets; layoutContent gives the form its frames. It finds the
    // captions made with an empty rectangle again by their object names, so those names must stay
    // the same in both places.
    PVBaseViewController::loadView();
    QWidget* root = view();
    SmartHomeForm::paintPageGrey(root);
    m_contentView = SmartHomeForm::scrollForm(root, QStringLiteral("contentScrollView"), this);
    QWidget* content = m_contentView->contentView();

    m_deviceNameTextFiledOutlet =
        SmartHomeForm::nameField(content, QStringLiteral("deviceNameTextFiledOutlet"), kEnterName);
    QWidget* typeLine = whiteView(content, "deviceTypeLine");
    caption(typeLine, QStringLiteral("探头类型"), QRect(kMargin, 0, 90, kLineHeight));
    m_deviceTypeOutlet = new QLabel(kChooseSensor, typeLine);
    m_deviceTypeOutlet->setObjectName(QStringLiteral("deviceTypeOutlet"));
    m_deviceTypeOutlet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Transparent and created after the label, so it lies on top of it. Once laid out it covers
    // the whole line and takes the tap wherever the line is touched.
    m_chooseDeviceTypeBtnOutlet = new QPushButton(typeLine);
    m_chooseDeviceTypeBtnOutlet->setObjectName(QStringLiteral("chooseDeviceTypeBtnOutlet"));
    m_chooseDeviceTypeBtnOutlet->setFlat(true);
    m_chooseDeviceTypeBtnOutlet->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    caption(content, QStringLiteral("选择图片"), QRect())->setObjectName(QStringLiteral("imageCaption"));
    m_chooseImgCollectionViewOutlet =
        SmartHomeForm::grid(content, QStringLiteral("chooseImgCollectionViewOutlet"));
    m_chooseImgCollectionViewOutlet->registerCellFactory(kImageCell, [] { return new RoomIconCell; });

    // The options: the always-armed switch, then the delay choices.
    m_anfangViewOutlet = whiteView(content, "anfangViewOutlet");
    caption(m_anfangViewOutlet, QStringLiteral("永久防区"), QRect(kMargin, 0, 120, kLineHeight));
    m_switchBtnOutlet = new Switch(m_anfangViewOutlet);
    m_switchBtnOutlet->setObjectName(QStringLiteral("switchBtnOutlet"));
    caption(m_anfangViewOutlet, QStringLiteral("防区延时"), QRect(kMargin, kLineHeight + 10, 120, 20));
    // Names, captions and the actions array further down share one order. It must also match
    // Immediate, Twenty, Forty and Custom, which index m_delayButtons in the rest of the class.
    const char* delayNames[] = {"baojinlijiBtnOutlet", "baojin20sBtnOutlet", "baojin40sBtnOutlet",
                                "baojinOtherBtnOutlet"};
    const char* delayCaptions[] = {"立即", "20秒", "40秒", "其他"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new PVEnlargeTouchArea(m_anfangViewOutlet);
        button->setObjectName(QLatin1String(delayNames[i]));
        button->setFlat(true);
        caption(m_anfangViewOutlet, QString::fromUtf8(delayCaptions[i]), QRect())
            ->setObjectName(QStringLiteral("delayCaption%1").arg(i));
        m_delayButtons << button;
    }
    m_baojinChooseOtherBtnOutlet = new QPushButton(QStringLiteral("自定义"), m_anfangViewOutlet);
    m_baojinChooseOtherBtnOutlet->setObjectName(QStringLiteral("baojinChooseOtherBtnOutlet"));
    m_baojinChooseOtherBtnOutlet->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102);"));

    m_addBtnOutlet = SmartHomeForm::saveButton(content, QStringLiteral("addBtnOutlet"));

    // A child of the root and not of the scrolled content, so the panel keeps its place while the
    // form scrolls.
    m_chooseDeviceView = whiteView(root, "chooseDeviceView");
    m_chooseDevicePickerViewOutlet = new PickerView(m_chooseDeviceView);
    m_chooseDevicePickerViewOutlet->setObjectName(QStringLiteral("chooseDevicePickerViewOutlet"));
    m_cancleChooseDeviceBtnOutlet = new QPushButton(QStringLiteral("确定"), m_chooseDeviceView);
    m_cancleChooseDeviceBtnOutlet->setObjectName(QStringLiteral("cancleChooseDeviceBtnOutlet"));
    m_cancleChooseDeviceBtnOutlet->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); border: none;"));

    connect(m_chooseDeviceTypeBtnOutlet, &QPushButton::clicked, this,
            [this] { deviceTypeBtnListern(m_chooseDeviceTypeBtnOutlet); });
    connect(m_cancleChooseDeviceBtnOutlet, &QPushButton::clicked, this,
            [this] { cancleChooseDeviceViewBtnListern(m_cancleChooseDeviceBtnOutlet); });
    connect(m_switchBtnOutlet, &Switch::valueChanged, this, [this] { switchAction(m_switchBtnOutlet); });
    const std::array<void (PVNewSHAddAnFangDeviceVC::*)(QPushButton*), 4> actions{
        &PVNewSHAddAnFangDeviceVC::baojinlijiBtnListern, &PVNewSHAddAnFangDeviceVC::baojin20sBtnListern,
        &PVNewSHAddAnFangDeviceVC::baojin40sBtnListern, &PVNewSHAddAnFangDeviceVC::baojinOtherBtnListern};
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = m_delayButtons.at(i);
        const auto action = actions.at(i);
        // Button and action are captured by value, as both locals end with each pass of the loop.
        connect(button, &QPushButton::clicked, this, [this, button, action] { (this->*action)(button); });
    }
    connect(m_baojinChooseOtherBtnOutlet, &QPushButton::clicked, this,
            [this] { baojinChooseOtherBtnListern(m_baojinChooseOtherBtnOutlet); });
    connect(m_addBtnOutlet, &QPushButton::clicked, this, [this] { addBtnListern(m_addBtnOutlet); });
}

void PVNewSHAddAnFangDeviceVC::layoutContent() {
    if (!m_contentView) return;
    const int width = view()->width();
    m_contentView->setGeometry(view()->rect());
    // y runs down the form. With a grid height of 63 and an options height of 226, the name starts
    // at 15, the type line at 60, the picture caption at 119, the grid at 144, the options at 222
    // and the save button at 463, giving content 518 high. With the options hidden, the button
    // moves up to 222 and the content shrinks to 277.
    int y = kMargin;
    m_deviceNameTextFiledOutlet->setGeometry(0, y, width, kLineHeight);
    y += kLineHeight + 1;
    m_deviceTypeOutlet->parentWidget()->setGeometry(0, y, width, kLineHeight);
    m_deviceTypeOutlet->setGeometry(110, 0, width - 110 - kMargin, kLineHeight);
    m_chooseDeviceTypeBtnOutlet->setGeometry(0, 0, width, kLineHeight);
    y += kLineHeight + kMargin;
    if (auto* imageCaption = m_contentView->contentView()->findChild<QLabel*>("imageCaption"))
        imageCaption->setGeometry(kMargin, y, width - 2 * kMargin, 20);
    y += 25;
    m_chooseImgCollectionViewOutlet->setGeometry(kMargin, y, width - 2 * kMargin,
                                                 m_chooseImgCollectionHeight);
    y += m_chooseImgCollectionHeight + kMargin;
    if (!m_anfangViewOutlet->isHidden()) {
        m_anfangViewOutlet->setGeometry(0, y, width, m_anFangViewHeight);
        m_switchBtnOutlet->move(width - kMargin - m_switchBtnOutlet->width(),
                                (kLineHeight - m_switchBtnOutlet->height()) / 2);
        const int rowY = kLineHeight + 40;
        for (int i = 0; i < m_delayButtons.size(); ++i) {
            // Multiplying before dividing keeps the rounding from adding up over the columns: a
            // width of 375 gives x 15, 101, 187 and 273.
            const int x = kMargin + i * (width - 2 * kMargin) / 4;
            m_delayButtons.at(i)->setGeometry(x, rowY, 18, 18);
            if (auto* label = m_anfangViewOutlet->findChild<QLabel*>(QStringLiteral("delayCaption%1").arg(i)))
                label->setGeometry(x + 24, rowY - 1, 40, 20);
        }
        m_baojinChooseOtherBtnOutlet->setGeometry(width - kMargin - 80, rowY + 34, 80, 28);
        y += m_anFangViewHeight + kMargin;
    }
    m_addBtnOutlet->setGeometry(kMargin, y, width - 2 * kMargin, 40);
    m_contentView->setContentSize(QSizeF(width, y + 40 + kMargin));
    // The location lifts the panel from the bottom edge: in a view 667 high, 0 puts its top at 407
    // and -260 puts it at 667, just out of sight. As the value is kept in a member, a new layout
    // leaves the panel open or closed as it was.
    m_chooseDeviceView->setGeometry(0, view()->height() - kTypePanelHeight - m_chooseDeviceViewLocation,
                                    width, kTypePanelHeight);
    m_chooseDevicePickerViewOutlet->setGeometry((width - 180) / 2, kLineHeight, 180, kPickerHeight);
    m_cancleChooseDeviceBtnOutlet->setGeometry(width - 70 - kMargin, 8, 70, 28);
    m_chooseDeviceView->raise();
}

bool PVNewSHAddAnFangDeviceVC::eventFilter(QObject* watched, QEvent* event) {
    // The frames are computed from the root view's size, so a resize has to run the whole layout
    // again.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    // A tap on the page ends editing of the name; the tap goes on to what lies under it.
    SmartHomeForm::endEditingOnTap(m_contentView, watched, event, m_deviceNameTextFiledOutlet);
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewSHAddAnFangDeviceVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    layoutContent();
    Bootstrap::addDefaultStyleWithHighlighted(m_cancleChooseDeviceBtnOutlet, true, 2, QColor());
    Bootstrap::addDefaultStyleWithHighlighted(m_baojinChooseOtherBtnOutlet, true, 2, QColor(102, 102, 102));
    m_delayButtons.at(Immediate)->setEnlargeEdgeWithTop(0, 40, 7, 10);
    m_delayButtons.at(Twenty)->setEnlargeEdgeWithTop(0, 40, 7, 10);
    m_delayButtons.at(Forty)->setEnlargeEdgeWithTop(7, 40, 10, 10);
    m_delayButtons.at(Custom)->setEnlargeEdgeWithTop(7, 50, 10, 10);
    m_switchBtnOutlet->setOnTintColor(QColor(100, 135, 250));
    m_switchBtnOutlet->setScale(0.725, 0.677);
    m_switchBtnOutlet->setOn(false);
    m_chooseImgCollectionViewOutlet->setBackgroundColor(Qt::white);
    m_chooseImgCollectionViewOutlet->setScrollEnabled(false);
    TextInputMode::watch(m_deviceNameTextFiledOutlet);
    connect(m_deviceNameTextFiledOutlet, &QLineEdit::textEdited, this, [this] { textFiledEditChanged(); });
    // Defaults for a new sensor. They have to be set before the edit branch below, which replaces
    // them with the stored values.
    markDelay(Immediate);
    m_isEverDefend = false;
    m_yanshiStr = QStringLiteral("0s");
    m_addBtnOutlet->setText(QStringLiteral("保存"));
    if (!m_deviceMsg) {
        setTitle(QStringLiteral("安防[添加探头]"));
        initDeviceImgArr(0);
        m_chooseType = 0;
    } else {
        setTitle(Foundation::formatted(QStringLiteral("%@[修改]"), {m_deviceMsg->dev_name()}));
        // toInt gives 0 for text that is not a number, so such a sensor is treated as type 0, 门磁.
        const int type = m_deviceMsg->dev_type().toInt();
        initDeviceImgArr(type);
        // Read after initDeviceImgArr, which resets the picture to 0; the other way round the
        // stored choice would be lost.
        m_chooseImg = m_deviceMsg->icon_id().toInt();
        m_deviceNameTextFiledOutlet->setText(m_deviceMsg->dev_name());
        changeAnFangBaoJinTime();
        m_chooseType = type;
        if (type == kCameraType) m_anfangViewOutlet->hide();
    }
    m_chooseDevicePickerViewOutlet->setDataSource(this);
    m_chooseDevicePickerViewOutlet->setDelegate(this);
    // The picker needs a row that exists, so a stored type of 9 selects row 7 and -1 selects row
    // 0. m_chooseType itself keeps the stored number.
    m_chooseDevicePickerViewOutlet->selectRow(qBound(0, m_chooseType, kTypeCount - 1), 0, false);
    m_chooseImgCollectionViewOutlet->setDataSource(this);
    m_chooseImgCollectionViewOutlet->setDelegate(this);
    m_chooseImgCollectionViewOutlet->reloadData();
    // The gate is given readSensors as its way to read the state again, and gets the result
    // through the settled callback.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) { readSensors(std::move(settled)); });
    // Laid out once more because a camera has just had its options hidden, which moves the save
    // button up.
    layoutContent();
}

void PVNewSHAddAnFangDeviceVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Both notification names lead to one handler, so an answer is treated the same whichever of
    // the two brings it.
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVNewSHAddAnFangDeviceVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddAnFangDeviceVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- type and pictures ----------------------------------------------------------------------------

void PVNewSHAddAnFangDeviceVC::initDeviceImgArr(int type) {
    // The picture number is an index into the list built below, so a choice made for another type
    // must not survive the change.
    m_chooseImg = 0;
    // An unknown type leaves the label and the pictures as they are. On a page just loaded the
    // label then still asks for a sensor, and addBtnListern refuses to save.
    if (type < 0 || type >= kTypeCount) return;
    const SensorType& sensor = kTypes[type];
    m_deviceTypeOutlet->setText(QString::fromUtf8(sensor.name));
    // No stem marks the camera, which gets its single picture and a paler label.
    if (!sensor.stem) {
        SmartHomeForm::setInk(m_deviceTypeOutlet, kCameraInk);
        m_deviceImgArr = {QStringLiteral("SH_camarLogo.png")};
        return;
    }
    SmartHomeForm::setInk(m_deviceTypeOutlet, kInk);
    m_deviceImgArr.clear();
    // Builds two names per type: for 烟感 they are SH_Dev_Security_yg_0_on.png and
    // SH_Dev_Security_yg_1_on.png. The number in the name equals the position in the list, and
    // this position is saved as icon_id.
    for (int icon = 0; icon < 2; ++icon)
        m_deviceImgArr
            << QStringLiteral("SH_Dev_Security_%1_%2_on.png").arg(QLatin1String(sensor.stem)).arg(icon);
}

void PVNewSHAddAnFangDeviceVC::slidePanel(int to) {
    // Stored before the slide, with the same frame formula as in layoutContent, so a later layout
    // puts the panel where the slide ends.
    m_chooseDeviceViewLocation = to;
    const QRect frame(0, view()->height() - kTypePanelHeight - to, view()->width(), kTypePanelHeight);
    Animation::animate(kPanelSlide, {Animation::frame(m_chooseDeviceView, frame)});
}

void PVNewSHAddAnFangDeviceVC::deviceTypeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_deviceNameTextFiledOutlet->clearFocus();
    slidePanel(kPanelShown);
}

void PVNewSHAddAnFangDeviceVC::cancleChooseDeviceViewBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Closing is all that is left to do here: didSelectRow has already applied the type when the
    // row was picked.
    slidePanel(kPanelHidden);
}

int PVNewSHAddAnFangDeviceVC::numberOfComponentsInPickerView(PickerView* pickerView) {
    Q_UNUSED(pickerView);
    return 1;
}

int PVNewSHAddAnFangDeviceVC::numberOfRowsInComponent(PickerView* pickerView, int component) {
    Q_UNUSED(pickerView);
    Q_UNUSED(component);
    return kTypeCount;
}

QWidget* PVNewSHAddAnFangDeviceVC::viewForRow(PickerView* pickerView, int row, int component,
                                              QWidget* reusingView) {
    Q_UNUSED(pickerView);
    Q_UNUSED(component);
    auto* label = qobject_cast<QLabel*>(reusingView);
    // Without a reusable label a new one is returned with no parent, for the picker to place. Text
    // and style are set on both paths, as a reused label still shows its former row.
    if (!label) label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(50, 50, 50); background: transparent;"));
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setText(typeNames().value(row));
    return label;
}

void PVNewSHAddAnFangDeviceVC::didSelectRow(PickerView* pickerView, int row, int component) {
    Q_UNUSED(pickerView);
    if (component != 0 || row < 0 || row >= kTypeCount) return;
    // Picking a type starts its settings afresh: the picture goes back to the first one, and for a
    // sensor other than the camera setOptions resets the delay and the switch as well.
    initDeviceImgArr(row);
    m_chooseImgCollectionViewOutlet->reloadData();
    // Shown first so that the options return when the choice moves from the camera to another
    // type.
    m_anfangViewOutlet->show();
    if (row == kCameraType)
        m_anfangViewOutlet->hide();
    else
        setOptions(isForced(row));
    m_chooseType = row;
    layoutContent();
}

void PVNewSHAddAnFangDeviceVC::setOptions(bool forced) {
    // The delay text, the marked button, the flag and the switch describe one state and are set
    // together. For 燃气 this gives 0s, always armed and locked controls; for 窗磁 it gives 0s, not
    // always armed and free controls.
    m_yanshiStr = QStringLiteral("0s");
    m_isEverDefend = forced;
    markDelay(Immediate);
    m_switchBtnOutlet->setOn(forced);
    setDelayControlsEnabled(!forced);
}

void PVNewSHAddAnFangDeviceVC::setDelayControlsEnabled(bool enabled) {
    for (QPushButton* button : std::as_const(m_delayButtons))
        button->setEnabled(enabled);
    m_baojinChooseOtherBtnOutlet->setEnabled(enabled);
    // The switch is locked along with the delays, so a forced sensor cannot be taken out of its
    // always-armed state by hand.
    m_switchBtnOutlet->setEnabled(enabled);
}

int PVNewSHAddAnFangDeviceVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    // Four cells fill a row, so up to four pictures need one row and a fifth starts a second. Two
    // pictures give a grid height of 63 and an options height of 226.
    const bool oneRow = m_deviceImgArr.size() < 5;
    const int grid = oneRow ? 63 : 127;
    const int options = oneRow ? 226 : 289;
    // Only a changed height asks for a new layout, so repeated questions for the count do not keep
    // posting one. The layout is queued because this method runs while the grid is collecting its
    // data, and moving the grid at that point would interfere with it.
    if (grid != m_chooseImgCollectionHeight || options != m_anFangViewHeight) {
        m_chooseImgCollectionHeight = grid;
        m_anFangViewHeight = options;
        QMetaObject::invokeMethod(
            this, [this] { layoutContent(); }, Qt::QueuedConnection);
    }
    return int(m_deviceImgArr.size());
}

CollectionViewCell* PVNewSHAddAnFangDeviceVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                     const IndexPath& indexPath) {
    // The cast holds because the factory registered for this identifier creates nothing but
    // RoomIconCell.
    auto* cell = static_cast<RoomIconCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kImageCell, indexPath));
    cell->setIcon(m_deviceImgArr.value(indexPath.item()), indexPath.item(), indexPath.item() == m_chooseImg);
    return cell;
}

std::optional<QSizeF> PVNewSHAddAnFangDeviceVC::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                                       CollectionViewLayout* layout,
                                                                       const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(indexPath);
    // The 30 stands for the margins of 15 on both sides of the grid, so a screen 375 wide gives
    // cells of 86.25 and four of them fill a row.
    return QSizeF((Screen::width() - 30) / 4.0, kImageCellHeight);
}

std::optional<QMarginsF> PVNewSHAddAnFangDeviceVC::insetForSectionAtIndex(CollectionView* collectionView,
                                                                          CollectionViewLayout* layout,
                                                                          int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(section);
    return QMarginsF();
}

void PVNewSHAddAnFangDeviceVC::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                        const IndexPath& indexPath) {
    m_chooseImg = indexPath.item();
    // The cells compare their index with m_chooseImg when they are filled, so a reload both sets
    // the new mark and clears the old one.
    collectionView->reloadData();
}

// --- options ----------------------------------------------------------------------------------------

void PVNewSHAddAnFangDeviceVC::markDelay(int delay) {
    // Changes only the marking. The delay that will be saved is in m_yanshiStr, which callers set
    // themselves; baojinOtherBtnListern marks Custom while the old delay still holds.
    m_markedDelay = delay;
    for (int i = 0; i < m_delayButtons.size(); ++i) {
        const QString image = i == delay ? kChosenImage : kUnchosenImage;
        m_delayButtons.at(i)->setProperty("imageName", image);
        m_delayButtons.at(i)->setIcon(QIcon(Image::named(image)));
    }
}

void PVNewSHAddAnFangDeviceVC::switchAction(Switch* sender) {
    m_isEverDefend = sender->isOn();
}

void PVNewSHAddAnFangDeviceVC::baojinlijiBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // The delay is kept as text with its unit. The trailing s is required, since addBtnListern
    // cuts off the last character before saving.
    m_yanshiStr = QStringLiteral("0s");
    markDelay(Immediate);
}

void PVNewSHAddAnFangDeviceVC::baojin20sBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_yanshiStr = QStringLiteral("20s");
    markDelay(Twenty);
}

void PVNewSHAddAnFangDeviceVC::baojin40sBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_yanshiStr = QStringLiteral("40s");
    markDelay(Forty);
}

void PVNewSHAddAnFangDeviceVC::baojinOtherBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Must be remembered before markDelay overwrites it. If 20 seconds was marked, the dialog
    // shows Custom as chosen, and cancelling brings back the mark on 20, with m_yanshiStr still at
    // 20s.
    m_delayBeforeDialog = m_markedDelay;
    markDelay(Custom);
    ZoneDelayRule::showDialog(
        this, [this](const QString& text) { delayEntered(text); }, [this] { delayCancelled(); });
}

void PVNewSHAddAnFangDeviceVC::baojinChooseOtherBtnListern(QPushButton* sender) {
    baojinOtherBtnListern(sender);
}

void PVNewSHAddAnFangDeviceVC::delayEntered(const QString& text) {
    const QString refusal = ZoneDelayRule::refusal(text);
    if (!refusal.isEmpty()) {
        // A refused entry does not restore the earlier delay: it falls back to immediate, in both
        // the mark and the saved text, and then the reason is shown.
        baojinlijiBtnListern(baojinlijiBtnOutlet());
        StatusMessage::show(refusal);
        return;
    }
    // An accepted 35 becomes 35s, which also replaces the caption of the button that opens the
    // dialog.
    m_yanshiStr = text + QLatin1Char('s');
    m_baojinChooseOtherBtnOutlet->setText(m_yanshiStr);
}

void PVNewSHAddAnFangDeviceVC::delayCancelled() {
    // The delay did not change: the button of the delay that still holds is marked again.
    markDelay(m_delayBeforeDialog);
}

void PVNewSHAddAnFangDeviceVC::changeAnFangBaoJinTime() {
    if (!m_deviceMsg) return;
    // The type of a stored sensor is fixed, so the picker cannot be opened while editing.
    m_chooseDeviceTypeBtnOutlet->setEnabled(false);
    const QString type = m_deviceMsg->dev_type();
    if (isForced(type.toInt()) && !type.isEmpty()) {
        // For a forced type the stored switch and delay are not consulted; the fixed options apply
        // and the controls are locked.
        setOptions(true);
        return;
    }
    m_isEverDefend = m_deviceMsg->other1() == QLatin1String("1");
    m_switchBtnOutlet->setOn(m_isEverDefend);
    // Stored as a bare number. 20 is found among the presets, while 35 turns into 35s, marks
    // Custom and appears on the custom button.
    const QString delay = m_deviceMsg->other2();
    if (delay == QLatin1String("0")) {
        m_yanshiStr = QStringLiteral("0s");
        markDelay(Immediate);
    } else if (delay == QLatin1String("20")) {
        m_yanshiStr = QStringLiteral("20s");
        markDelay(Twenty);
    } else if (delay == QLatin1String("40")) {
        m_yanshiStr = QStringLiteral("40s");
        markDelay(Forty);
    } else {
        m_yanshiStr = delay + QLatin1Char('s');
        markDelay(Custom);
        m_baojinChooseOtherBtnOutlet->setText(m_yanshiStr);
    }
}

// --- saving -------------------------------------------------------------------------------------------

void PVNewSHAddAnFangDeviceVC::textFiledEditChanged() {
    SmartHomeNameRule::textFiledEditChanged(m_deviceNameTextFiledOutlet);
}

void PVNewSHAddAnFangDeviceVC::addBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    if (m_saving) return;
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    const QString name = m_deviceNameTextFiledOutlet->text();
    // The checks run in order and the first refusal is the one shown, so a wrong name hides a
    // missing type. The type is judged by the label's text, which has to stay equal to the
    // constants compared here.
    QString refusal = SmartHomeNameRule::refusal(name, kEnterName, kInvalidName);
    if (refusal.isEmpty() && m_deviceTypeOutlet->text() == kChooseSensor) refusal = kChooseType;
    if (refusal.isEmpty() && m_deviceTypeOutlet->text() == typeNames().value(kCameraType)) refusal = kNotYet;
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    // Asked last, so that a form refused above does not occupy the gate. If the gate declines,
    // nothing has been changed or sent.
    if (!m_gate || !m_gate->begin()) return;
    const QString ever = m_isEverDefend ? QStringLiteral("1") : QStringLiteral("0");
    // An edit writes into the device the page already holds, so fields the form does not show,
    // such as the MAC, keep their values. An add starts from an empty device.
    PVSHDevice::Ptr device = m_deviceMsg ? m_deviceMsg : std::make_shared<PVSHDevice>();
    device->setDev_name(name);
    device->setContrl_type(ControlType::Sensor);
    device->setDev_type(QString::number(m_chooseType));
    device->setIcon_id(QString::number(m_chooseImg));
    device->setEver_status(ever);
    // This is the field changeAnFangBaoJinTime reads the switch from when the sensor is edited
    // later, so it must carry the same value as ever_status.
    device->setOther1(ever);
    // Drops the unit: 20s is stored as 20.
    device->setOther2(m_yanshiStr.chopped(1));
    if (!m_deviceMsg) {
        device->setClass_id(kSecurityRoom);
        device->setOther3(QStringLiteral("0"));
    }
    m_pendingDevice = device;
    m_saving = true;
    // Hands over a check that can be run after the sensors have been read again: the save counts
    // as done when the pending device is found stored with its values.
    m_unanswered.sent([this] {
        return SmartHomeForm::storedAsSaved(kSecurityRoom, m_pendingDevice, m_deviceMsg) != nullptr;
    });
    // The wait may end after the page is gone, so its callback holds a guarded pointer and not
    // this.
    const QPointer<PVNewSHAddAnFangDeviceVC> self(this);
    PVSHCommonMSg::showCommandWait([self] {
        if (self) self->saveUnanswered(true);
    });
    if (m_deviceMsg)
        codec->modigyDevice(device);
    else
        codec->addDevice(device);
    // Taken after the command has been sent, so that mqttAndLocal can tell the end of this wait
    // from the end of another.
    m_saveWait = codec->currentWait();
}

void PVNewSHAddAnFangDeviceVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Foundation::textOf(message.value(QStringLiteral("MT")));
    // Only ADD or MDD during a save counts as its answer. Among the other messages, one that ends
    // this save's wait is handled as a timeout, and the rest just dismiss the progress display.
    if (!m_saving || (type != QLatin1String("ADD") && type != QLatin1String("MDD"))) {
        if (m_saving && PVSHCommonMSg::endsWait(notification, m_saveWait))
            saveUnanswered(false);
        else
            ProgressHUD::dismiss(this);
        return;
    }
    // Cleared before the answer is worked through, so a repeated answer takes the branch above and
    // does not move the page on twice.
    m_saving = false;
    showAnswerText(message);
    if (!isSuccess(Foundation::textOf(message.value(QStringLiteral("RS")))) || !m_pendingDevice) {
        // Refused: the sensors are read again once its text has been read.
        m_gate->unsettled(ActGate::ReadAgain::Now, kAnswerTextSeconds);
        return;
    }
    m_gate->accepted();
    // Has to be read before the next line fills m_deviceMsg, because a null device is the only
    // sign that this was an add.
    const bool added = !m_deviceMsg;
    m_deviceMsg = SmartHomeForm::savedDevice(message, m_pendingDevice, m_deviceMsg);
    goOn(added);
}

void PVNewSHAddAnFangDeviceVC::goOn(bool added) {
    if (added) {
        // The sensor is on the gateway: from now on this page edits it, whichever way the
        // resident comes back to it, and its type stays.
        setTitle(Foundation::formatted(QStringLiteral("%@[修改]"), {m_deviceMsg->dev_name()}));
        m_chooseDeviceTypeBtnOutlet->setEnabled(false);
    }
    // A sensor that already has a MAC is finished and the page closes; one still carrying the
    // unpaired value goes on to pairing. m_deviceMsg must be set by the time this runs.
    if (m_deviceMsg->dev_mac() != kNotPairedMac) {
        back(nullptr);
        return;
    }
    openPairing();
}

void PVNewSHAddAnFangDeviceVC::saveUnanswered(bool cancelled) {
    // Cancelling and timing out can both arrive for one save; the first clears the flag and the
    // second is ignored.
    if (!m_saving) return;
    m_saving = false;
    m_unanswered.ended(cancelled ? GatewayAct::Outcome::Cancelled : GatewayAct::Outcome::TimedOut);
    // Whether the gateway stored the sensor is still open here, so the gate is told that the state
    // has to be read again.
    m_gate->unsettled();
}

void PVNewSHAddAnFangDeviceVC::readSensors(std::function<void(bool)> settled) {
    const QPointer<PVNewSHAddAnFangDeviceVC> self(this);
    GatewayStateRead::roomDevices(this, kSecurityRoom, [self, settled = std::move(settled)](bool read) {
        // Reported before the page is checked, so the caller gets its result even when the page
        // has been destroyed during the read.
        settled(read);
        if (!self) return;
        self->m_unanswered.settle(
            self, read,
            [&self] {
                // The unanswered save went through: the gateway's sensor is the person's.
                const bool added = !self->m_deviceMsg;
                // Takes the same path as an accepted answer: the stored sensor becomes the page's
                // device, then goOn closes the page or opens pairing.
                self->m_deviceMsg =
                    SmartHomeForm::storedAsSaved(kSecurityRoom, self->m_pendingDevice, self->m_deviceMsg);
                self->goOn(added);
            },
            [] {}); // (a sensor's save that timed out tells nothing more)
    });
}

void PVNewSHAddAnFangDeviceVC::openPairing() {
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(SharedScenes::kPairing);
    if (!page || !nav) {
        // Until it is pushed the page belongs to this method, so it is deleted when there is no
        // navigation controller. Deleting null does nothing.
        delete page;
        return;
    }
    // The device is passed before the push, so the pairing page has it by the time it is shown.
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page)) inputs->setDeviceMsg(m_pendingDevice);
    nav->pushViewController(page, true);
}
