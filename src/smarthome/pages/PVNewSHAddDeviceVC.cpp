/*
 * Adds a device to a room or edits an existing one: a form takes name, class, kind and icon, and
 * the result goes to the gateway. m_deviceMsg decides the mode, null while adding and set while
 * editing. Two sliding panels offer class and kind; both choices pass through initDeviceImgArr,
 * which refills the kind list, labels and icons, while m_controlType, m_deviceType and
 * m_chooseIcon hold what will be sent. addBtnListern checks the form and sendSave sends it. A
 * successful save is taken up in didAnswer or, after a read of the room's devices, in readDevices,
 * and both continue in goOn.
 */
#include "PVNewSHAddDeviceVC.h"

#include "GatewayAct.h"
#include "GatewayStateRead.h"
#include "RoomIconCell.h"
#include "SmartHomeForm.h"
#include "SmartHomeNameRule.h"
#include "SmartHomePageSupport.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Tag.h"
#include "ui/Bootstrap.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"

#include <QEvent>

using namespace SmartHomePageSupport;

namespace {
const QString kClassCell = QStringLiteral("chooseDeviceTypeCell");
const QString kKindCell = QStringLiteral("chooseDeviceCell");
const QString kDeviceIconCell = QStringLiteral("chooseImgCell");
const QString kSwitchClass = QStringLiteral("开关");
const QString kInfraredClass = QStringLiteral("红外");
const QString kCurtainClass = QStringLiteral("窗帘");
const QColor kDeviceInk(52, 52, 52);
const QColor kPlaceholderInk(153, 153, 153);
constexpr int kDeviceMargin = 15;
constexpr int kDeviceLineHeight = 44;
constexpr int kDeviceButtonHeight = 40;
constexpr int kDeviceIconCellHeight = 56;
// The grid's height for up to four icons (one row) and for more (two rows).
constexpr int kOneRowGrid = 63;
constexpr int kTwoRowGrid = 127;

// A kind of a class: its device type ("DT"), its name and its icons (index 0 first).
struct Kind {
    int deviceType;
    const char* name;
    const char* iconStem;
    int iconCount;
};

// The kinds of a class in their order on screen.
QList<Kind> kindsOf(int controlType) {
    // The order of the entries is also the row order of the kind list, and chooseKind turns a row
    // back into a device type by its position. A change of order or types here needs the same
    // change there. A class outside the table gives an empty list, which makes initDeviceImgArr
    // keep the lists and texts it had.
    switch (controlType) {
    case 3:
        return {{1, "电风扇", "Switch_dfs", 2},
                {2, "灯", "Switch_d", 3},
                {3, "电饭煲", "Switch_dfb", 2},
                {0, "其他", "Switch_other", 4}};
    case 2:
        return {{0, "空调", "Infrared_kt", 2},
                {1, "电视", "Infrared_ds", 2},
                {2, "机顶盒", "Infrared_jdh", 2},
                {3, "其他", "Infrared_other", 2}};
    case 5:
        return {{0, "窗帘", "Curtain_cl", 2}};
    default:
        return {};
    }
}

QString classNameOf(int controlType) {
    // These are the same constants that fill m_classList, so the class label holds the same text
    // whether it was set from a row or from a number. chooseKind relies on this when it compares
    // the label.
    switch (controlType) {
    case 2:
        return kInfraredClass;
    case 3:
        return kSwitchClass;
    case 5:
        return kCurtainClass;
    default:
        return {};
    }
}

QStringList iconsOf(const Kind& kind) {
    QStringList icons;
    // An icon's index is part of its file name, and its position in this list is what gets saved
    // as the icon id. The light, with stem Switch_d and three icons, gives
    // SH_Dev_Switch_d_0_on.png to SH_Dev_Switch_d_2_on.png.
    for (int i = 0; i < kind.iconCount; ++i)
        icons << QStringLiteral("SH_Dev_%1_%2_on.png").arg(QLatin1String(kind.iconStem)).arg(i);
    return icons;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& frame) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(frame);
    SmartHomeForm::setInk(label, kDeviceInk);
    return label;
}

// A white line of the form with a caption at the left, a value at the right and a transparent
// button over the whole line.
QWidget* formLine(QWidget* parent, const QString& title, QLabel** value, QPushButton** button,
                  const char* valueName, const char* buttonName) {
    // value and button are handed back to the caller, and layoutContent gives them and the line
    // their frames. The button is created last so that it lies above both labels and gets the tap.
    // It needs its own transparent style because the line's white background would otherwise pass
    // down to it and hide the text.
    auto* line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color: white;"));
    caption(line, title, QRect(kDeviceMargin, 0, 90, kDeviceLineHeight));
    *value = new QLabel(line);
    (*value)->setObjectName(QLatin1String(valueName));
    (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *button = new QPushButton(line);
    (*button)->setObjectName(QLatin1String(buttonName));
    (*button)->setFlat(true);
    (*button)->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return line;
}

TableView* panelList(QWidget* panel, const char* name) {
    auto* list = new TableView(panel);
    list->setObjectName(QLatin1String(name));
    list->setSeparatorStyle(TableView::SeparatorStyle::None);
    return list;
}

QPushButton* borderedPanelCancel(QWidget* panel, const char* name) {
    auto* button = new QPushButton(QStringLiteral("取消"), panel);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); background-color: white; border: none; "
                                         "border-top: 1px solid rgb(238, 238, 238);"));
    return button;
}

// A row of a panel's list: the text in its view with tag 1000.
class ListRow final : public TableViewCell {
public:
    // The identifier is a parameter because the class list and the kind list share this row type
    // but register it under different names.
    explicit ListRow(const QString& identifier)
        : TableViewCell(Style::Default, identifier) {
        m_text = new QLabel(contentView());
        m_text->setObjectName(QStringLiteral("rowText"));
        m_text->setAlignment(Qt::AlignCenter);
        Tag::set(m_text, 1000);
    }
    QLabel* text() const { return m_text; }
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        m_text->setGeometry(contentView()->rect());
    }

private:
    QLabel* m_text;
};
} // namespace

PVNewSHAddDeviceVC::PVNewSHAddDeviceVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSHAddDeviceVC::~PVNewSHAddDeviceVC() {
    // viewWillDisappear removes the observers too; this covers a page that is destroyed while they
    // are still registered, since their callbacks hold a bare this.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddDeviceVC::registerSegues() {
    // goOn asks for this segue by its identifier, so it has to be registered before a save can
    // lead to the pairing page.
    StoryboardSegue::registerSegue(kToPairing, SharedScenes::kPairing);
}

// --- view --------------------------------------------------------------------------------------------

void PVNewSHAddDeviceVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    SmartHomeForm::paintPageGrey(root);
    m_contentScrollViewOutlet =
        SmartHomeForm::scrollForm(root, QStringLiteral("contentScrollViewOutlet"), this);
    QWidget* content = m_contentScrollViewOutlet->contentView();

    m_deviceNameTextFiledOutelt =
        SmartHomeForm::nameField(content, QStringLiteral("deviceNameTextFiledOutelt"), kEnterName);
    // formLine fills these two for each line, so they are copied into the members before the
    // second call overwrites them.
    QLabel* value = nullptr;
    QPushButton* button = nullptr;
    formLine(content, QStringLiteral("设备类型"), &value, &button, "deviceTypeLblOutlet",
             "deviceTypeBtnOutlet")
        ->setObjectName(QStringLiteral("deviceTypeLine"));
    m_deviceTypeLblOutlet = value;
    m_deviceTypeBtnOutlet = button;
    formLine(content, QStringLiteral("选择设备"), &value, &button, "chooseDeviceLblOutlet",
             "chooseDeviceBtnOutlet")
        ->setObjectName(QStringLiteral("chooseDeviceLine"));
    m_chooseDeviceLblOutlet = value;
    m_chooseDeviceBtnOutlet = button;
    // The caption has no member. layoutContent finds it by this object name, so the two strings
    // must stay equal.
    caption(content, QStringLiteral("选择图标"), QRect())->setObjectName(QStringLiteral("iconCaption"));

    m_chooseImgCollectionViewOutlet =
        SmartHomeForm::grid(content, QStringLiteral("chooseImgCollectionViewOutlet"));
    m_chooseImgCollectionViewOutlet->registerCellFactory(kDeviceIconCell, [] { return new RoomIconCell; });
    m_addBtnOutlet = SmartHomeForm::saveButton(content, QStringLiteral("addBtnOutlet"));

    // The panels are children of the page's root and not of the scrolled content, so they keep
    // their place at the page's bottom while the form scrolls.
    m_classPanel = new QWidget(root);
    m_classPanel->setObjectName(QStringLiteral("chooseDeviceTypeView"));
    m_tableViewOutlet = panelList(m_classPanel, "tableViewOutlet");
    Tag::set(m_tableViewOutlet, kClassListTag);
    m_tableViewOutlet->registerCellFactory(kClassCell, [] { return new ListRow(kClassCell); });
    m_cancleBtnOutlet = borderedPanelCancel(m_classPanel, "cancleBtnOutlet");
    m_kindPanel = new QWidget(root);
    m_kindPanel->setObjectName(QStringLiteral("chooseDeviceView"));
    m_chooseDeviceTableViewOutlet = panelList(m_kindPanel, "chooseDeviceTableViewOutlet");
    m_chooseDeviceTableViewOutlet->registerCellFactory(kKindCell, [] { return new ListRow(kKindCell); });
    m_cancleKindBtnOutlet = borderedPanelCancel(m_kindPanel, "cancleChooseDeviceViewBtnOutlet");

    QObject::connect(m_addBtnOutlet, &QPushButton::clicked, this, [this] { addBtnListern(m_addBtnOutlet); });
    QObject::connect(m_deviceTypeBtnOutlet, &QPushButton::clicked, this,
                     [this] { deviceTypeBtnListern(m_deviceTypeBtnOutlet); });
    QObject::connect(m_chooseDeviceBtnOutlet, &QPushButton::clicked, this,
                     [this] { chooseDeviceBtnListern(m_chooseDeviceBtnOutlet); });
    QObject::connect(m_cancleBtnOutlet, &QPushButton::clicked, this,
                     [this] { cancleBtnListern(m_cancleBtnOutlet); });
    QObject::connect(m_cancleKindBtnOutlet, &QPushButton::clicked, this,
                     [this] { cancleChooseDeviceViewBtnListern(m_cancleKindBtnOutlet); });
}

QRect PVNewSHAddDeviceVC::panelFrame(const QWidget* panel, int location) {
    // The class panel always has four rows, three classes and the cancel button; the kind panel
    // follows the number of kinds. On a page 600 high, a panel of 200 has its top at 400 for
    // position 0 and at 900 for -500. A panel is therefore fully hidden at -500 only if it is at
    // most 500 high.
    const int height = panel == m_kindPanel.data() ? m_kindPanelHeight : 4 * kListRowHeight;
    // The position is the panel's bottom above the page's bottom: 0 on screen, -500 below it.
    return {0, view()->height() - height - location, view()->width(), height};
}

void PVNewSHAddDeviceVC::layoutContent() {
    if (!m_contentScrollViewOutlet) return;
    const int width = view()->width();
    m_contentScrollViewOutlet->setGeometry(view()->rect());
    // y runs down the form: the name at 15, the two lines at 74 and 119, the icon caption at 178
    // and the grid at 203. With a grid 63 high the button lands at 296 and the content is 351
    // high; a grid of 127 moves these to 360 and 415.
    int y = kDeviceMargin;
    m_deviceNameTextFiledOutelt->setGeometry(0, y, width, kDeviceLineHeight);
    y += kDeviceLineHeight + kDeviceMargin;
    // No member holds the lines themselves, so they are reached as the parents of their value
    // labels. The labels must stay direct children of their line.
    for (QWidget* line : {m_deviceTypeLblOutlet->parentWidget(), m_chooseDeviceLblOutlet->parentWidget()}) {
        line->setGeometry(0, y, width, kDeviceLineHeight);
        y += kDeviceLineHeight + 1;
    }
    m_deviceTypeLblOutlet->setGeometry(110, 0, width - 110 - kDeviceMargin, kDeviceLineHeight);
    m_chooseDeviceLblOutlet->setGeometry(110, 0, width - 110 - kDeviceMargin, kDeviceLineHeight);
    m_deviceTypeBtnOutlet->setGeometry(0, 0, width, kDeviceLineHeight);
    m_chooseDeviceBtnOutlet->setGeometry(0, 0, width, kDeviceLineHeight);
    // The loop has added a gap of 1 after the second line as well; taking it back leaves the usual
    // 15 above the caption.
    y += kDeviceMargin - 1;
    if (auto* iconCaption = m_contentScrollViewOutlet->contentView()->findChild<QLabel*>("iconCaption"))
        iconCaption->setGeometry(kDeviceMargin, y, width - 2 * kDeviceMargin, 20);
    y += 25;
    m_chooseImgCollectionViewOutlet->setGeometry(kDeviceMargin, y, width - 2 * kDeviceMargin,
                                                 m_chooseImgCollectionHeight);
    y += m_chooseImgCollectionHeight + 2 * kDeviceMargin;
    m_addBtnOutlet->setGeometry(kDeviceMargin, y, width - 2 * kDeviceMargin, kDeviceButtonHeight);
    m_contentScrollViewOutlet->setContentSize(QSizeF(width, y + kDeviceButtonHeight + kDeviceMargin));

    // Both frames come from the stored positions, so after a resize or a change in the number of
    // kinds a shown panel still ends at the page's bottom.
    m_classPanel->setGeometry(panelFrame(m_classPanel, m_classPanelLocation));
    m_tableViewOutlet->setGeometry(0, 0, width, 3 * kListRowHeight);
    m_cancleBtnOutlet->setGeometry(0, 3 * kListRowHeight, width, kListRowHeight);
    m_kindPanel->setGeometry(panelFrame(m_kindPanel, m_kindPanelLocation));
    m_chooseDeviceTableViewOutlet->setGeometry(0, 0, width, m_kindPanelHeight - kListRowHeight);
    m_cancleKindBtnOutlet->setGeometry(0, m_kindPanelHeight - kListRowHeight, width, kListRowHeight);
    // Raised so that a shown panel covers the form.
    m_classPanel->raise();
    m_kindPanel->raise();
}

bool PVNewSHAddDeviceVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    // A tap on the form's background ends editing of the name.
    SmartHomeForm::endEditingOnTap(m_contentScrollViewOutlet, watched, event, m_deviceNameTextFiledOutelt);
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewSHAddDeviceVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    ProgressHUD::dismiss(this);
    // Starting values for a new device: first icon, class 3 and type 2, the light. They have to
    // agree with the initDeviceImgArr(3, 2) call below, which sets only what is displayed. The
    // editing branch replaces all three.
    m_chooseIcon = 0;
    m_controlType = 3;
    m_deviceType = 2;
    m_chooseImgCollectionViewOutlet->setBackgroundColor(Qt::white);
    m_chooseImgCollectionViewOutlet->setScrollEnabled(false);
    Bootstrap::addDefaultStyleWithHighlighted(m_cancleBtnOutlet, true, 2, QColor());
    TextInputMode::watch(m_deviceNameTextFiledOutelt);
    // Qt emits textEdited for the user's typing but not for setText, so filling in the stored name
    // below does not run the name rule.
    QObject::connect(m_deviceNameTextFiledOutelt, &QLineEdit::textEdited, this,
                     [this] { textFiledEditChanged(); });
    m_classList = {kSwitchClass, kInfraredClass, kCurtainClass};
    m_addBtnOutlet->setText(QStringLiteral("保存"));
    // initDeviceImgArr writes over these prompts when it finds the class and the type in its
    // table. For a stored device with a class or type outside it, a prompt stays, and
    // addBtnListern compares with these same texts to refuse the save.
    m_deviceTypeLblOutlet->setText(kChooseClass);
    m_chooseDeviceLblOutlet->setText(kChooseKind);
    SmartHomeForm::setInk(m_deviceTypeLblOutlet, kPlaceholderInk);
    SmartHomeForm::setInk(m_chooseDeviceLblOutlet, kPlaceholderInk);
    if (m_deviceMsg) {
        setTitle(QStringLiteral("%1[修改]").arg(m_deviceMsg->dev_name()));
        // toInt gives 0 for text that is not a number. Class 0 is not in the table, so such a
        // device keeps both prompts.
        const int controlType = m_deviceMsg->contrl_type().toInt();
        const int deviceType = m_deviceMsg->dev_type().toInt();
        initDeviceImgArr(controlType, deviceType);
        m_controlType = controlType;
        m_deviceType = deviceType;
        m_chooseIcon = m_deviceMsg->icon_id().toInt();
        m_deviceNameTextFiledOutelt->setText(m_deviceMsg->dev_name());
    } else {
        initDeviceImgArr(3, 2);
        // Only a new device gets the dark ink for its class. While editing, the class stays grey,
        // in keeping with deviceTypeBtnListern, which refuses to change it.
        SmartHomeForm::setInk(m_deviceTypeLblOutlet, kDeviceInk);
        setTitle(QStringLiteral("%1[添加设备]")
                     .arg(Foundation::textOf(m_selectRoomMsg.value(QStringLiteral("class_name")))));
    }
    // Has to follow initDeviceImgArr, which fills the list, and precede reloadIcons, whose layout
    // uses the height. The extra row is the cancel button: four switch kinds make five rows.
    m_kindPanelHeight = int(m_kindList.size() + 1) * kListRowHeight;
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
    m_chooseDeviceTableViewOutlet->setDataSource(this);
    m_chooseDeviceTableViewOutlet->setDelegate(this);
    m_chooseImgCollectionViewOutlet->setDataSource(this);
    m_chooseImgCollectionViewOutlet->setDelegate(this);
    reloadIcons();
    // addBtnListern hands this gate to GatewayAct::start, and readDevices is what the gate is
    // given for reading the devices back.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) { readDevices(std::move(settled)); });
}

void PVNewSHAddDeviceVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Both notifications lead to the same handler. viewWillDisappear undoes the registration, so
    // returning from the pairing page does not add to an older one, and answers are not handled
    // here while the page is away.
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
}

void PVNewSHAddDeviceVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSHAddDeviceVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- classes, kinds and icons ---------------------------------------------------------------------

void PVNewSHAddDeviceVC::initDeviceImgArr(int controlType, int deviceType) {
    // Sets up only what is displayed. m_controlType, m_deviceType and m_chooseIcon are left alone,
    // so each caller has to set those it changes.
    SmartHomeForm::setInk(m_chooseDeviceLblOutlet, kDeviceInk);
    const QList<Kind> kinds = kindsOf(controlType);
    // Leaves before the list is cleared, so an unknown class keeps the former kinds, texts and
    // icons.
    if (kinds.isEmpty()) return;
    m_kindList.clear();
    for (const Kind& kind : kinds)
        m_kindList << QString::fromUtf8(kind.name);
    m_deviceTypeLblOutlet->setText(classNameOf(controlType));
    // Type 4 is shown as the class's first type of the table: the light, the air conditioner.
    int shown = deviceType;
    // The table has no type 4, so it is mapped for display only: (3, 4) shows the light, type 2,
    // and (2, 4) the air conditioner, type 0. A stored 4 stays in m_deviceType and is sent again
    // as 4 unless another kind is chosen.
    if (deviceType == 4 && controlType == 3) shown = 2;
    if (deviceType == 4 && controlType == 2) shown = 0;
    // If no kind has the type, the kind label and the icons stay as they were; the class label and
    // kind list are already new by then.
    for (const Kind& kind : kinds) {
        if (kind.deviceType != shown) continue;
        m_chooseDeviceLblOutlet->setText(QString::fromUtf8(kind.name));
        m_iconList = iconsOf(kind);
        return;
    }
}

void PVNewSHAddDeviceVC::reloadIcons() {
    // The height must be set before the layout, which places the save button below the grid. Four
    // icons give 63, five give 127.
    m_chooseImgCollectionHeight = m_iconList.size() < 5 ? kOneRowGrid : kTwoRowGrid;
    layoutContent();
    m_chooseImgCollectionViewOutlet->reloadData();
}

void PVNewSHAddDeviceVC::chooseClass(int row) {
    m_deviceTypeLblOutlet->setText(m_classList.value(row));
    SmartHomeForm::setInk(m_deviceTypeLblOutlet, kDeviceInk);
    slidePanel(m_classPanel, &m_classPanelLocation, kPanelHidden);
    // m_deviceType must be the type of the kind that initDeviceImgArr displays. Row 1 sets class 2
    // and type 0, and the call with (2, 4) shows type 0, the air conditioner, with its two icons.
    // Any row other than 0 and 1 is taken as the curtain.
    switch (row) {
    case 0:
        m_controlType = 3;
        m_deviceType = 2;
        initDeviceImgArr(3, 4);
        break;
    case 1:
        m_controlType = 2;
        m_deviceType = 0;
        initDeviceImgArr(2, 4);
        break;
    default:
        m_controlType = 5;
        m_deviceType = 0;
        initDeviceImgArr(5, 0);
        break;
    }
    // A new class starts on its first icon: an index chosen for the kind before may lie beyond
    // the new kind's icons.
    m_chooseIcon = 0;
    // The kind list has just been refilled, so its panel needs a new height: going from switch to
    // curtain takes it from five rows to two.
    m_kindPanelHeight = int(m_kindList.size() + 1) * kListRowHeight;
    layoutContent();
    reloadIcons();
}

void PVNewSHAddDeviceVC::chooseKind(int row) {
    m_chooseDeviceLblOutlet->setText(m_kindList.value(row));
    SmartHomeForm::setInk(m_chooseDeviceLblOutlet, kDeviceInk);
    slidePanel(m_kindPanel, &m_kindPanelLocation, kPanelHidden);
    // The class is read back from its label, which chooseClass and initDeviceImgArr set from the
    // same constants. A text that is neither switch nor infrared counts as the curtain, class 5
    // and type 0.
    const QString className = m_deviceTypeLblOutlet->text();
    int controlType = 5;
    int deviceType = 0;
    if (className == kSwitchClass) {
        // Device types in the row order of kindsOf(3). Row 1, the light, gives type 2, and row 3,
        // the last one, gives type 0.
        static const int switchTypes[] = {1, 2, 3, 0};
        controlType = 3;
        deviceType = row >= 0 && row < 4 ? switchTypes[row] : 0;
    } else if (className == kInfraredClass) {
        controlType = 2;
        // The infrared types run from 0 to 3 in the order of the rows, so the row itself is the
        // type.
        deviceType = row;
    }
    // Only the type is stored; m_controlType stays as chooseClass or viewDidLoad left it. The icon
    // index was set back to 0 when the panel was opened.
    m_deviceType = deviceType;
    initDeviceImgArr(controlType, deviceType);
    reloadIcons();
}

// --- panels -------------------------------------------------------------------------------------------

void PVNewSHAddDeviceVC::slidePanel(QWidget* panel, int* location, int to) {
    *location = to;
    // The new position is already stored when the slide starts, so a layout during the slide
    // computes the same target frame and not the old one.
    Animation::animate(kPanelSlide, {Animation::frame(panel, panelFrame(panel, to))});
}

void PVNewSHAddDeviceVC::deviceTypeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Also holds after a device has been added from this page, because a successful save sets
    // m_deviceMsg. The kind can still be changed.
    if (m_deviceMsg) {
        StatusMessage::show(kClassFixed);
        return;
    }
    slidePanel(m_classPanel, &m_classPanelLocation, kPanelShown);
}

void PVNewSHAddDeviceVC::chooseDeviceBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // The kind list is built anew, and with it the choice goes back to the kind's first icon.
    m_chooseDeviceTableViewOutlet->reloadData();
    m_chooseIcon = 0;
    reloadIcons();
    slidePanel(m_kindPanel, &m_kindPanelLocation, kPanelShown);
}

void PVNewSHAddDeviceVC::cancleBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    slidePanel(m_classPanel, &m_classPanelLocation, kPanelHidden);
}

void PVNewSHAddDeviceVC::cancleChooseDeviceViewBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    slidePanel(m_kindPanel, &m_kindPanelLocation, kPanelHidden);
}

int PVNewSHAddDeviceVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(section);
    return int(tableView == m_tableViewOutlet ? m_classList.size() : m_kindList.size());
}

TableViewCell* PVNewSHAddDeviceVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The page serves both lists and tells them apart by pointer. The cast is valid for either
    // because loadView registers a ListRow factory under both identifiers.
    const bool classes = tableView == m_tableViewOutlet;
    auto* row = static_cast<ListRow*>(
        tableView->dequeueReusableCellWithIdentifier(classes ? kClassCell : kKindCell, indexPath));
    row->text()->setText(classes ? m_classList.value(indexPath.row) : m_kindList.value(indexPath.row));
    return row;
}

std::optional<qreal> PVNewSHAddDeviceVC::heightForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return kListRowHeight;
}

void PVNewSHAddDeviceVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (tableView == m_tableViewOutlet)
        chooseClass(indexPath.row);
    else
        chooseKind(indexPath.row);
}

// --- icon grid ----------------------------------------------------------------------------------------

int PVNewSHAddDeviceVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    return int(m_iconList.size());
}

CollectionViewCell* PVNewSHAddDeviceVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                               const IndexPath& indexPath) {
    auto* cell = static_cast<RoomIconCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kDeviceIconCell, indexPath));
    cell->setIcon(m_iconList.value(indexPath.item()), indexPath.item(), indexPath.item() == m_chooseIcon);
    return cell;
}

std::optional<QSizeF> PVNewSHAddDeviceVC::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                                 CollectionViewLayout* layout,
                                                                 const IndexPath& indexPath) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    return iconGridItemSize(indexPath.item(), kDeviceIconCellHeight);
}

void PVNewSHAddDeviceVC::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                  const IndexPath& indexPath) {
    m_chooseIcon = indexPath.item();
    // The whole grid is reloaded because two icons change: the one that loses the mark and the one
    // that gets it.
    collectionView->reloadData();
}

// --- saving -------------------------------------------------------------------------------------------

void PVNewSHAddDeviceVC::textFiledEditChanged() {
    SmartHomeNameRule::textFiledEditChanged(m_deviceNameTextFiledOutelt);
}

void PVNewSHAddDeviceVC::addBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // m_saving is set in sendSave and cleared by the outcome callback below, so a second tap in
    // between does not start another save.
    if (m_saving) return;
    const QString name = m_deviceNameTextFiledOutelt->text();
    // The checks run in the order name, class, kind, and each later one is skipped once there is a
    // refusal, so the user sees one message at a time.
    QString refusal = SmartHomeNameRule::refusal(name, kEnterName, kInvalidName);
    if (refusal.isEmpty() && m_deviceTypeLblOutlet->text() == kChooseClass) refusal = kChooseClass;
    if (refusal.isEmpty() && m_chooseDeviceLblOutlet->text() == kChooseKind) refusal = kChooseKind;
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    const QPointer<PVNewSHAddDeviceVC> self(this);
    GatewayAct::start(
        m_gate, {QStringLiteral("ADD"), QStringLiteral("MDD")}, [this] { sendSave(); },
        [self](GatewayAct::Outcome outcome, const QVariantMap&) {
            // The callback may come after the page is gone, hence the guarded pointer. It also
            // does nothing when no save is under way.
            if (!self || !self->m_saving) return;
            self->m_saving = false;
            self->m_unanswered.ended(outcome);
        });
}

void PVNewSHAddDeviceVC::sendSave() {
    const QString zero = QStringLiteral("0");
    // While editing, the shared device object itself is changed, before the gateway has answered.
    // Adding fills a fresh one, and m_deviceMsg stays null until the save has succeeded.
    PVSHDevice::Ptr device = m_deviceMsg ? m_deviceMsg : std::make_shared<PVSHDevice>();
    device->setDev_name(m_deviceNameTextFiledOutelt->text());
    device->setContrl_type(QString::number(m_controlType));
    device->setDev_type(QString::number(m_deviceType));
    device->setIcon_id(QString::number(m_chooseIcon));
    device->setOther2(zero);
    device->setEver_status(zero);
    // Only a new device takes the selected room; an edited one keeps the class id it has.
    if (!m_deviceMsg)
        device->setClass_id(Foundation::textOf(m_selectRoomMsg.value(QStringLiteral("class_id"))));
    // The pending device, the flag and the check are set before the codec sends, so an answer that
    // comes at once finds them ready. didAnswer ignores a success without a pending device.
    m_sendingDevice = device;
    m_saving = true;
    m_unanswered.sent([this] {
        // Evaluated when it is called, not now, so it looks at the devices known at that time. A
        // result other than null means that the sent device was found.
        return SmartHomeForm::storedAsSaved(savedRoom(), m_sendingDevice, m_deviceMsg) != nullptr;
    });
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (m_deviceMsg)
        codec->modigyDevice(device);
    else
        codec->addDevice(device);
}

void PVNewSHAddDeviceVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Foundation::textOf(message.value(QStringLiteral("MT")));
    // These are the two types that addBtnListern names for a save. A message of another type only
    // takes down the progress display.
    if (type == QLatin1String("ADD") || type == QLatin1String("MDD"))
        didAnswer(message);
    else
        ProgressHUD::dismiss(this);
}

void PVNewSHAddDeviceVC::didAnswer(const QVariantMap& message) {
    showAnswerText(message);
    // The answer's text is shown for failures too; only a success with a pending device goes
    // further.
    if (!isSuccess(Foundation::textOf(message.value(QStringLiteral("RS")))) || !m_sendingDevice) return;
    // Must be read before the assignment below, after which m_deviceMsg no longer tells adding
    // from editing.
    const bool added = !m_deviceMsg;
    m_deviceMsg = SmartHomeForm::savedDevice(message, m_sendingDevice, m_deviceMsg);
    goOn(added);
}

void PVNewSHAddDeviceVC::goOn(bool added) {
    // The device is on the gateway: from now on this page edits it, whichever way the resident
    // comes back to it.
    if (added) setTitle(QStringLiteral("%1[修改]").arg(m_deviceMsg->dev_name()));
    // A switch that still has the placeholder address goes on to pairing, whether it was just
    // added or only edited. Infrared and curtain devices, and switches with another address,
    // return to the page before.
    const bool neverPaired = m_deviceMsg->dev_mac() == kNotPairedMac;
    if (m_sendingDevice->contrl_type() == ControlType::Switch && neverPaired)
        StoryboardSegue::performSegueWithIdentifier(this, kToPairing, this);
    else
        back(nullptr);
}

QString PVNewSHAddDeviceVC::savedRoom() const {
    // The device being saved decides the room, as an edited one may carry its own class id. Before
    // the first save there is none, so the selected room is used.
    if (m_sendingDevice && !m_sendingDevice->class_id().isEmpty()) return m_sendingDevice->class_id();
    return Foundation::textOf(m_selectRoomMsg.value(QStringLiteral("class_id")));
}

void PVNewSHAddDeviceVC::readDevices(std::function<void(bool)> settled) {
    const QPointer<PVNewSHAddDeviceVC> self(this);
    GatewayStateRead::roomDevices(this, savedRoom(), [self, settled = std::move(settled)](bool read) {
        // The gate is told the result first, and even if the page no longer exists; the rest needs
        // the page.
        settled(read);
        if (!self) return;
        // The inner callback holds self by reference, so it may run only during this call. It
        // follows the same steps as didAnswer, but takes the device from the lookup that sendSave
        // uses as its check.
        self->m_unanswered.settle(self, read, [&self] {
            // The gateway's device is the person's.
            const bool added = !self->m_deviceMsg;
            self->m_deviceMsg =
                SmartHomeForm::storedAsSaved(self->savedRoom(), self->m_sendingDevice, self->m_deviceMsg);
            self->goOn(added);
        });
    });
}

void PVNewSHAddDeviceVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    if (segue.identifier() != kToPairing) return;
    // The destination is reached through the inputs interface alone; one that does not implement
    // it is shown without these values.
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController())) {
        inputs->setDeviceMsg(m_sendingDevice);
        inputs->setDuimaType(QStringLiteral("1"));
    }
}
