#include "PVNewAddSceneVC.h"

#include "ChooseDeviceCell.h"
#include "PVNewChooseLinkageSceneAnFangDeviceVC.h"
#include "PVNewDefineTimeSceneRepeatVC.h"
#include "PVNewSceneListTVC.h"
#include "RoomIconCell.h"
#include "SmartHomeForm.h"
#include "SmartHomeNameRule.h"
#include "SmartHomePageSupport.h"
#include "SmartHomePagesScenes.h"
#include "ZoneDelayRule.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/Bootstrap.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

using namespace SmartHomePageSupport;

namespace {
// The kind buttons' backgrounds, chosen and not, and the variable area's height, by kind.
const char* const kChosenImages[] = {"SH_addCommonChoose", "SH_addDefineTimeChoose", "SH_addLinkageChoose"};
const char* const kOtherImages[] = {"SH_addCommonNoChoose", "SH_addDefineTimeNoChoose",
                                    "SH_addLinkageNoChoose"};
constexpr int kKebianHeights[] = {50, 100, 50};

// A number of the time labels: two digits at least.
QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

PVSHCommonMSg* codec() {
    return PVSHCommonMSg::share();
}

const QColor kSceneInk(52, 52, 52);
const QColor kCaptionInk(153, 153, 153);
constexpr int kSceneMargin = 15;
constexpr int kNameLineHeight = 44;
constexpr int kKindButtonHeight = 60;
constexpr int kCaptionHeight = 30;
constexpr int kSettingRowHeight = 50;
constexpr int kSaveButtonHeight = 40;
constexpr int kKindMarkSide = 16;
constexpr int kPickerHeight = 180;
// The fixed area with one row in each grid; it grows with the grids' extra rows.
constexpr int kFixedAreaTop = 10 + kNameLineHeight + 10 + kKindButtonHeight + 10 + kCaptionHeight;
constexpr int kFixedAreaLayoutHeight =
    kFixedAreaTop + PVNewAddSceneVC::kIconRowHeight + kCaptionHeight + PVNewAddSceneVC::kMemberRowHeight + 10;

QLabel* label(QWidget* parent, const QString& text, const char* name, const QColor& ink = kSceneInk) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink.name()));
    return label;
}

QWidget* whiteLine(QWidget* parent, const char* name = nullptr) {
    auto* line = new QWidget(parent);
    if (name) line->setObjectName(QLatin1String(name));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color: white;"));
    return line;
}

// A transparent button over a whole setting row.
QPushButton* rowButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return button;
}

CollectionView* fixedGrid(QWidget* parent, const char* name) {
    CollectionView* view = SmartHomeForm::grid(parent, QLatin1String(name));
    view->setScrollEnabled(false);
    return view;
}

const QString kMemberCell = QStringLiteral("addSceneDeviceCell");
const QString kAddImage = QStringLiteral("SH_firstPageAddShortCutBG");

int rowsOf(qsizetype count) {
    return int((count + 3) / 4);
}
} // namespace

PVNewAddSceneVC::PVNewAddSceneVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
    setTitle(PVNewSceneListTVC::kAddSceneTitle);
}

PVNewAddSceneVC::~PVNewAddSceneVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneVC::registerSegues() {
    StoryboardSegue::registerSegue(kToRepeat, SmartHomePagesScenes::kRepeatDays);
    StoryboardSegue::registerSegue(kToTrigger, SmartHomePagesScenes::kLinkageSensor);
    StoryboardSegue::registerSegue(kToMembers, SmartHomePagesScenes::kSceneMembers);
}

// --- loading ---------------------------------------------------------------------------------------

void PVNewAddSceneVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_iconGrid->setBackgroundColor(Qt::transparent);
    m_memberGrid->setBackgroundColor(Qt::transparent);
    Bootstrap::addDefaultStyleWithHighlighted(m_delayPanel->cancelButton(), true, 2, QColor());
    Bootstrap::addDefaultStyleWithHighlighted(m_timePanel->cancelButton(), true, 2, QColor());
    m_kebianViews.at(Common)->raise();
    m_kebianFront = Common;
    m_kebianViewHeight = kKebianHeights[Common];
    m_delayTable->setSeparatorStyle(TableView::SeparatorStyle::None);

    m_delayChoices = {kNow, QStringLiteral("20s"), QStringLiteral("40s"), kOtherDelay};
    m_hourChoices.clear();
    for (int hour = 0; hour < 24; ++hour)
        m_hourChoices << twoDigits(hour);
    m_minuteChoices.clear();
    for (int minute = 0; minute < 60; ++minute)
        m_minuteChoices << twoDigits(minute);
    m_addSceneBtnOutlet->setText(QStringLiteral("保存"));

    // The scene as the way in sets it up, and its settings' labels.
    if (m_model.open()) controlChooseScene(m_model.kind());
    if (const PVSHScene::Ptr& scene = m_model.scene())
        setTitle(Foundation::formatted(QStringLiteral("%@[修改]"), {scene->scene_name()}));
    else if (!m_model.sensor())
        setTitle(PVNewSceneListTVC::kAddSceneTitle);
    m_nameField->setText(m_model.name());
    m_delayLabel->setText(m_model.delayText());
    m_hourLabel->setText(twoDigits(m_model.hour()));
    m_minuteLabel->setText(twoDigits(m_model.minute()));
    m_repeatLabel->setText(codec()->timePriodArrToWeek(*m_model.repeatFlags()));
    if (m_model.sensor() || (m_model.scene() && m_model.scene()->scene_type() == ControlType::LinkageScene))
        m_sensorLabel->setText(Foundation::formatted(kSensorLabel, {m_model.trigger()->dev_name()}));

    m_iconGrid->setDataSource(this);
    m_iconGrid->setDelegate(this);
    m_memberGrid->setDataSource(this);
    m_memberGrid->setDelegate(this);
    m_delayTable->setDataSource(this);
    m_delayTable->setDelegate(this);
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    reloadIconGrid();
    reloadMemberGrid();
    m_save = new SceneSave(this, &m_model);
    connect(m_save.data(), &SceneSave::saved, this, &PVNewAddSceneVC::saved);
    TextInputMode::watch(m_nameField);
    QObject::connect(m_nameField, &QLineEdit::textEdited, this, [this] { textFiledEditChanged(); });
}

void PVNewAddSceneVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    slideBottomBar(this, false);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    m_delayPanel->slide(kPanelHidden);
    m_timePanel->slide(kPanelHidden);
}

void PVNewAddSceneVC::viewDidAppear(bool animated) {
    PVBaseViewController::viewDidAppear(animated);
    if (m_save && m_save->isSaved()) back(nullptr);
}

void PVNewAddSceneVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewAddSceneVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- kinds and icons ------------------------------------------------------------------------------

void PVNewAddSceneVC::controlChooseScene(int kind) {
    if (kind >= Common && kind <= Linkage) {
        m_kindImages.clear();
        for (int k = Common; k <= Linkage; ++k) {
            const QString image = QLatin1String(k == kind ? kChosenImages[k] : kOtherImages[k]);
            m_kindImages << image;
            Bootstrap::setBackgroundImage(m_kindButtons.at(k), Image::named(image), Bootstrap::StateNormal);
            m_kindMarks.at(k)->setVisible(k == kind);
        }
        m_kebianViews.at(kind)->raise();
        m_kebianFront = kind;
        m_kebianViewHeight = kKebianHeights[kind];
    }
    layoutContent();
}

void PVNewAddSceneVC::chooseKind(int kind) {
    QString refusal;
    if (!m_model.mayChooseKind(kind, &refusal)) {
        if (!refusal.isEmpty()) StatusMessage::show(refusal);
        return;
    }
    m_model.chooseKind(kind);
    controlChooseScene(kind);
    reloadIconGrid();
    reloadMemberGrid();
}

void PVNewAddSceneVC::commonSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseKind(Common);
}

void PVNewAddSceneVC::defineTimeSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseKind(Timed);
}

void PVNewAddSceneVC::linkageSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    chooseKind(Linkage);
}

void PVNewAddSceneVC::linkageChooseDeviceBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    const QString refusal = m_model.triggerRefusal();
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    StoryboardSegue::performSegueWithIdentifier(this, kToTrigger, this);
}

void PVNewAddSceneVC::defineTimeChooseRepeatBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    StoryboardSegue::performSegueWithIdentifier(this, kToRepeat, this);
}

void PVNewAddSceneVC::textFiledEditChanged() {
    SmartHomeNameRule::textFiledEditChanged(m_nameField, SmartHomeNameRule::Notice::DeleteImage);
}

// --- saving ---------------------------------------------------------------------------------------

void PVNewAddSceneVC::addSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    if (!m_save || m_save->isSaved() || m_save->isSaving()) return;
    m_model.setName(m_nameField->text());
    const QString refusal = m_model.saveRefusal();
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    m_save->save();
}

void PVNewAddSceneVC::saved() {
    // The page closes itself only while it shows; covered meanwhile, it closes when it shows
    // again (viewDidAppear).
    PageInFront::after(kBackDelay, this, [this] { back(nullptr); });
}

void PVNewAddSceneVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    // A save's end (answered, unanswered or refused) is the gate's (GatewayAct); its text is the
    // page's.
    if (SceneSave::kAnswers.contains(Values::text(message, "MT")))
        showAnswerText(message);
    else
        ProgressHUD::dismiss(this);
}

// --- the choosers ---------------------------------------------------------------------------------

void PVNewAddSceneVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    ViewController* destination = segue.destinationViewController();
    QPointer<PVNewAddSceneVC> self(this);
    if (auto* repeat = qobject_cast<PVNewDefineTimeSceneRepeatVC*>(destination)) {
        repeat->setTimePriodArr(m_model.repeatFlags());
        repeat->setBlock([self](const PVNewDefineTimeSceneRepeatVC::Flags& flags) {
            if (self && flags) self->m_repeatLabel->setText(codec()->timePriodArrToWeek(*flags));
        });
    } else if (auto* trigger = qobject_cast<PVNewChooseLinkageSceneAnFangDeviceVC*>(destination)) {
        trigger->setChoosedAnFangDevice(m_model.trigger());
        trigger->setLinkageAnFangDevice(m_model.previousTrigger());
        trigger->setBlock([self](const PVSHDevice::List& devices) {
            if (!self || devices.isEmpty() || !devices.first()) return;
            self->m_model.setTrigger(devices.first());
            self->m_sensorLabel->setText(Foundation::formatted(kSensorLabel, {devices.first()->dev_name()}));
        });
    } else if (auto* members = qobject_cast<PVNewAddSceneDeviceListVC*>(destination)) {
        members->setRoomArr(m_roomArr);
        members->setSceneDeviceArr(m_model.members());
        members->setDelegate(this);
        members->setIsWhoSceneAddDevice(QString::number(m_model.kind()));
    }
}

// --- the views: the form in its scroll view (name, kinds, icon and member grids, the kind's
// settings, the save button) and the delay and time panels ---------------------------------------

void PVNewAddSceneVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    SmartHomeForm::paintPageGrey(root);
    m_scrollView = SmartHomeForm::scrollForm(root, QStringLiteral("contentScrollViewOutlet"), this);
    buildForm(m_scrollView->contentView());
    buildPanels(root);
}

void PVNewAddSceneVC::buildForm(QWidget* content) {
    QWidget* nameLine = whiteLine(content, "sceneNameLine");
    label(nameLine, QStringLiteral("场景名称"), "sceneNameCaption")
        ->setGeometry(kSceneMargin, 0, 80, kNameLineHeight);
    m_nameField = new QLineEdit(nameLine);
    m_nameField->setObjectName(QStringLiteral("sceneNameTextFiledOutlet"));
    m_nameField->setPlaceholderText(kEnterName);
    m_nameField->setStyleSheet(QStringLiteral("border: none; background: transparent;"));

    const char* const buttons[] = {"commonSceneBtnOutlet", "defineTimeSceneBtnOutlet",
                                   "linkageSceneBtnOutlet"};
    const char* const marks[] = {"commonSceneChooseImgOutlet", "defineTimeSceneChooseImgOutlet",
                                 "linkageSceneChooseImgOutlet"};
    const QStringList titles{QStringLiteral("普通场景"), QStringLiteral("定时场景"),
                             QStringLiteral("联动场景")};
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = new QPushButton(titles.at(kind), content);
        button->setObjectName(QLatin1String(buttons[kind]));
        button->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
        m_kindButtons << button;
        auto* mark = new QLabel(content);
        mark->setObjectName(QLatin1String(marks[kind]));
        mark->setScaledContents(true);
        mark->setPixmap(Image::named(QStringLiteral("SH_addRoomChooseImg")));
        mark->hide();
        m_kindMarks << mark;
    }
    QObject::connect(m_kindButtons.at(0), &QPushButton::clicked, this,
                     [this] { commonSceneBtnListern(m_kindButtons.at(0)); });
    QObject::connect(m_kindButtons.at(1), &QPushButton::clicked, this,
                     [this] { defineTimeSceneBtnListern(m_kindButtons.at(1)); });
    QObject::connect(m_kindButtons.at(2), &QPushButton::clicked, this,
                     [this] { linkageSceneBtnListern(m_kindButtons.at(2)); });

    label(content, QStringLiteral("场景图标"), "iconCaption", kCaptionInk);
    m_iconGrid = fixedGrid(content, "chooseSceneImgCollectionViewOutlet");
    for (const char* identifier : {"sceneCell00", "sceneCell01", "sceneCell02"})
        m_iconGrid->registerCellFactory(QLatin1String(identifier), [] { return new RoomIconCell; });
    label(content, QStringLiteral("场景设备"), "memberCaption", kCaptionInk);
    m_memberGrid = fixedGrid(content, "chooseSceneDeviceCollectionViewOutlet");
    Tag::set(m_memberGrid, kMemberGridTag);
    m_memberGrid->registerCellFactory(QStringLiteral("addSceneDeviceCell"),
                                      [] { return new ChooseDeviceCell; });

    // The variable area: one sub-view per kind, the kind's in front.
    m_kebianView = new QWidget(content);
    m_kebianView->setObjectName(QStringLiteral("kebianViewOutlet"));
    QWidget* common = whiteLine(m_kebianView, "kebianCommonSceneViewOutlet");
    label(common, QStringLiteral("延时"), nullptr)->setGeometry(kSceneMargin, 0, 90, kSettingRowHeight);
    m_delayLabel = label(common, kChooseDelay, "commonChooseYanShiLblOutlet");
    m_delayButton = rowButton(common, "commonChooseYanShiBtnOutlet");
    QWidget* timed = whiteLine(m_kebianView, "kebianDefineTimeSceneViewOutlet");
    label(timed, QStringLiteral("时间"), nullptr)->setGeometry(kSceneMargin, 0, 90, kSettingRowHeight);
    m_hourLabel = label(timed, QStringLiteral("00"), "defineTimeChooseHourTimeLblOutlet");
    label(timed, QStringLiteral(":"), "timeColon");
    m_minuteLabel = label(timed, QStringLiteral("00"), "defineTimeChooseMiniteTimeLblOutlet");
    m_timeButton = rowButton(timed, "defineTimeChooseTimeBtnOutlet");
    label(timed, QStringLiteral("重复"), nullptr)
        ->setGeometry(kSceneMargin, kSettingRowHeight, 90, kSettingRowHeight);
    m_repeatLabel = label(timed, kNever, "defineTimeChooseRepeatLblOutlet");
    m_repeatButton = rowButton(timed, "defineTimeChooseRepeatBtnOutlet");
    QWidget* linkage = whiteLine(m_kebianView, "kebianLinkageSceneViewOutlet");
    label(linkage, QStringLiteral("联动探头"), nullptr)->setGeometry(kSceneMargin, 0, 90, kSettingRowHeight);
    m_sensorLabel = label(linkage, QStringLiteral("请选择探头"), "linkageChooseDeviceLblOutlet");
    m_sensorButton = rowButton(linkage, "liandongDeviceChooseBtnOutlet");
    m_kebianViews = {common, timed, linkage};
    for (QLabel* value : {m_delayLabel.data(), m_hourLabel.data(), m_minuteLabel.data(), m_repeatLabel.data(),
                          m_sensorLabel.data()})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(m_delayButton, &QPushButton::clicked, this,
                     [this] { commonChooseYanShiBtnListern(m_delayButton); });
    QObject::connect(m_timeButton, &QPushButton::clicked, this,
                     [this] { defineTimeChooseTimeBtnListern(m_timeButton); });
    QObject::connect(m_repeatButton, &QPushButton::clicked, this,
                     [this] { defineTimeChooseRepeatBtnListern(m_repeatButton); });
    QObject::connect(m_sensorButton, &QPushButton::clicked, this,
                     [this] { linkageChooseDeviceBtnListern(m_sensorButton); });

    m_addSceneBtnOutlet = SmartHomeForm::saveButton(content, QStringLiteral("addSceneBtnOutlet"));
    QObject::connect(m_addSceneBtnOutlet, &QPushButton::clicked, this,
                     [this] { addSceneBtnListern(m_addSceneBtnOutlet); });
}

void PVNewAddSceneVC::buildPanels(QWidget* root) {
    m_delayPanel = new FormSlidePanel(root, "commonChooseYanShiView", "cancleCommonChooseYanShiBtnOutlet",
                                      4 * kDelayRowHeight, kDelayRowHeight);
    m_delayTable = new TableView(m_delayPanel->view());
    m_delayTable->setObjectName(QStringLiteral("commonChooseYanShiTableViewOutlet"));
    m_delayTable->registerCellFactory(QStringLiteral("yanShiCell"), [] {
        auto* cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("yanShiCell"));
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        Tag::set(cell->textLabel(), 1000);
        cell->textLabel()->setAlignment(Qt::AlignCenter);
        return cell;
    });
    QObject::connect(m_delayPanel.data(), &FormSlidePanel::cancelTapped, this,
                     [this] { cancleCommonChooseYanShiBtnListern(m_delayPanel->cancelButton()); });

    m_timePanel = new FormSlidePanel(root, "defineTimeChooseTimeView", "cancleDefineTimeChooseTimeBtnOutlet",
                                     kPickerHeight, kDelayRowHeight);
    m_timePanel->view()->setAttribute(Qt::WA_StyledBackground);
    m_timePanel->view()->setStyleSheet(
        QStringLiteral("#defineTimeChooseTimeView { background-color: white; }"));
    m_picker = new PickerView(m_timePanel->view());
    m_picker->setObjectName(QStringLiteral("defineTimeChoosePickerOutlet"));
    QObject::connect(m_timePanel.data(), &FormSlidePanel::cancelTapped, this,
                     [this] { cancleDefineTimeChooseTimeBtnListern(m_timePanel->cancelButton()); });
}

void PVNewAddSceneVC::layoutContent() {
    if (!m_scrollView) return;
    const int width = view()->width();
    m_scrollView->setGeometry(view()->rect());
    QWidget* content = m_scrollView->contentView();
    int y = 10;
    m_nameField->parentWidget()->setGeometry(0, y, width, kNameLineHeight);
    m_nameField->setGeometry(100, 0, width - 100 - kSceneMargin, kNameLineHeight);
    y += kNameLineHeight + 10;
    const int buttonWidth = (width - 4 * kSceneMargin) / 3;
    for (int kind = 0; kind < m_kindButtons.size(); ++kind) {
        const int x = kSceneMargin + kind * (buttonWidth + kSceneMargin);
        m_kindButtons.at(kind)->setGeometry(x, y, buttonWidth, kKindButtonHeight);
        m_kindMarks.at(kind)->setGeometry(x + buttonWidth - kKindMarkSide - 4, y + 4, kKindMarkSide,
                                          kKindMarkSide);
        m_kindMarks.at(kind)->raise();
    }
    y += kKindButtonHeight + 10;
    if (auto* caption = content->findChild<QLabel*>(QStringLiteral("iconCaption")))
        caption->setGeometry(kSceneMargin, y, width - 2 * kSceneMargin, kCaptionHeight);
    y += kCaptionHeight;
    m_iconGrid->setGeometry(0, y, width, m_iconGridHeight);
    y += m_iconGridHeight;
    if (auto* caption = content->findChild<QLabel*>(QStringLiteral("memberCaption")))
        caption->setGeometry(kSceneMargin, y, width - 2 * kSceneMargin, kCaptionHeight);
    y += kCaptionHeight;
    m_memberGrid->setGeometry(0, y, width, m_memberGridHeight);
    // The fixed area holds both grids and grows with their extra rows.
    const int iconRows = m_iconGridHeight / kIconRowHeight;
    const int memberRows = m_memberGridHeight / kMemberRowHeight;
    m_gudingViewHeight =
        kFixedAreaLayoutHeight + (iconRows - 1) * kIconRowHeight + (memberRows - 1) * kMemberRowHeight;
    y = m_gudingViewHeight + 10;
    m_kebianView->setGeometry(0, y, width, m_kebianViewHeight);
    for (QWidget* sub : m_kebianViews)
        sub->setGeometry(0, 0, width,
                         sub == m_kebianViews.at(Timed) ? 2 * kSettingRowHeight : kSettingRowHeight);
    const int valueLeft = 110;
    const int valueWidth = width - valueLeft - kSceneMargin;
    m_delayLabel->setGeometry(valueLeft, 0, valueWidth, kSettingRowHeight);
    m_delayButton->setGeometry(0, 0, width, kSettingRowHeight);
    m_hourLabel->setGeometry(width - kSceneMargin - 60, 0, 25, kSettingRowHeight);
    if (auto* colon = m_kebianViews.at(Timed)->findChild<QLabel*>(QStringLiteral("timeColon")))
        colon->setGeometry(width - kSceneMargin - 35, 0, 10, kSettingRowHeight);
    m_minuteLabel->setGeometry(width - kSceneMargin - 25, 0, 25, kSettingRowHeight);
    m_timeButton->setGeometry(0, 0, width, kSettingRowHeight);
    m_repeatLabel->setGeometry(valueLeft, kSettingRowHeight, valueWidth, kSettingRowHeight);
    m_repeatButton->setGeometry(0, kSettingRowHeight, width, kSettingRowHeight);
    m_sensorLabel->setGeometry(valueLeft, 0, valueWidth, kSettingRowHeight);
    m_sensorButton->setGeometry(0, 0, width, kSettingRowHeight);
    y += m_kebianViewHeight + 20;
    m_addSceneBtnOutlet->setGeometry(kSceneMargin, y, width - 2 * kSceneMargin, kSaveButtonHeight);
    m_scrollView->setContentSize(QSizeF(width, y + kSaveButtonHeight + 20));

    m_delayPanel->layout(m_delayTable);
    m_timePanel->layout(m_picker);
}

bool PVNewAddSceneVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    // A tap on the form's background ends editing of the name.
    SmartHomeForm::endEditingOnTap(m_scrollView, watched, event, m_nameField);
    return PVBaseViewController::eventFilter(watched, event);
}

// --- members --------------------------------------------------------------------------------------

void PVNewAddSceneVC::didSelectDevices(const QList<SceneMemberChoice>& items) {
    m_model.chooseMembers(items);
    reloadMemberGrid();
}

void PVNewAddSceneVC::memberTapped(int item) {
    QString refusal;
    if (m_model.switchMember(item, &refusal))
        reloadMemberGrid();
    else if (!refusal.isEmpty())
        StatusMessage::show(refusal);
}

// --- the grids ------------------------------------------------------------------------------------

void PVNewAddSceneVC::reloadIconGrid() {
    m_iconGridHeight = rowsOf(m_model.iconNames().size()) * kIconRowHeight;
    layoutContent();
    m_iconGrid->reloadData();
}

void PVNewAddSceneVC::reloadMemberGrid() {
    m_memberGridHeight = rowsOf(m_model.members().size() + 1) * kMemberRowHeight;
    layoutContent();
    m_memberGrid->reloadData();
}

int PVNewAddSceneVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(section);
    // Each count sets the grid's height: its rows of four.
    if (collectionView == m_memberGrid) {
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
        if (item >= m_model.members().size()) {
            cell->setItem(kAddImage, QStringLiteral("添加"));
        } else {
            const PVSHDevice::Ptr member = m_model.members().at(item);
            cell->setItem(member->iconImgName(), member->dev_name());
        }
        return cell;
    }
    const QString identifier = item == 0 || item == 4   ? QStringLiteral("sceneCell00")
                               : item == 3 || item == 7 ? QStringLiteral("sceneCell02")
                                                        : QStringLiteral("sceneCell01");
    auto* cell = static_cast<RoomIconCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(identifier, indexPath));
    cell->setIcon(m_model.iconNames().value(item), item, item == m_model.iconIndex());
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
        if (indexPath.item() >= m_model.members().size())
            StoryboardSegue::performSegueWithIdentifier(this, kToMembers, this);
        else
            memberTapped(indexPath.item());
        return;
    }
    m_model.setIconIndex(indexPath.item());
    collectionView->reloadData();
}

// --- the delay panel ------------------------------------------------------------------------------

void PVNewAddSceneVC::commonChooseYanShiBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_delayPanel->slide(kPanelShown);
}

void PVNewAddSceneVC::cancleCommonChooseYanShiBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_delayPanel->slide(kPanelHidden);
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
    m_delayPanel->slide(kPanelHidden);
    if (indexPath.row == m_delayChoices.size() - 1)
        showYanShiAlert();
    else
        showDelay(SceneEditorModel::secondsOf(m_delayChoices.value(indexPath.row)));
}

void PVNewAddSceneVC::showDelay(const QString& seconds) {
    m_model.setDelay(seconds);
    m_delayLabel->setText(m_model.delayText());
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
    showDelay(text);
}

// --- the time panel -------------------------------------------------------------------------------

void PVNewAddSceneVC::defineTimeChooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_timePanel->slide(kPanelShown);
}

void PVNewAddSceneVC::cancleDefineTimeChooseTimeBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    m_timePanel->slide(kPanelHidden);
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
    if (component == 0) {
        m_model.setHour(row);
        m_hourLabel->setText(m_hourChoices.value(row));
    } else {
        m_model.setMinute(row);
        m_minuteLabel->setText(m_minuteChoices.value(row));
    }
}
