// The scene editor's views: the form in its scroll view (name, kinds, icon and member grids, the
// kind's settings, the save button) and the delay and time panels that slide up from below.

#include "ChooseDeviceCell.h"
#include "PVNewAddSceneVC.h"
#include "RoomIconCell.h"
#include "SmartHomeForm.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "ui/Bootstrap.h"

#include <QEvent>

namespace {
// Builds the scene editor's form and its two sliding panels, then places them by hand without Qt
// layouts. loadView creates the widgets once and connects their clicks to the controller's
// listener methods; no positions that depend on the page's width are set at that stage.
// layoutContent does this on each resize, reading the page width and the stored grid, settings and
// panel positions, so a change to one of those members shows only after it runs again. The panels
// are children of the page rather than of the scrolled content, so they stay put while the form
// scrolls beneath them.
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
// Adds up to 204 plus one icon row and one member row: 164 down to the icon grid, 30 for the
// member caption and 10 below the member grid. The terms repeat the steps of y in layoutContent,
// so a changed gap there has to be changed here too.
constexpr int kFixedAreaLayoutHeight =
    kFixedAreaTop + PVNewAddSceneVC::kIconRowHeight + kCaptionHeight + PVNewAddSceneVC::kMemberRowHeight + 10;

// A null name leaves the label without an object name, which suits captions that are placed once
// and not looked up again. The colour goes into the style sheet as a hex name, so 52, 52, 52
// becomes #343434 and any alpha in the ink would be lost.
QLabel* label(QWidget* parent, const QString& text, const char* name, const QColor& ink = kSceneInk) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink.name()));
    return label;
}

// The style rule has no selector, so it applies to child widgets as well. That is why the labels,
// the name field and the row buttons placed on such a line each set a transparent background of
// their own.
QWidget* whiteLine(QWidget* parent, const char* name = nullptr) {
    auto* line = new QWidget(parent);
    if (name) line->setObjectName(QLatin1String(name));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color: white;"));
    return line;
}

// A transparent button over a whole setting row.
QPushButton* rowButton(QWidget* parent, const char* name) {
    // Create it after the labels of its row: a later sibling lies on top in Qt, so the button
    // takes the clicks for the whole row while the labels show through.
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return button;
}

QPushButton* panelCancel(QWidget* panel, const char* name) {
    auto* button = new QPushButton(QStringLiteral("取消"), panel);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); background-color: white;"));
    return button;
}

CollectionView* fixedGrid(QWidget* parent, const char* name) {
    CollectionView* view = SmartHomeForm::grid(parent, QLatin1String(name));
    // The grids are given their full height by layoutContent, so the surrounding scroll view does
    // all the scrolling.
    view->setScrollEnabled(false);
    return view;
}
} // namespace

// The base class has to run first, since the page's view is used right after it. The form comes
// before the panels, which puts the panels above the scroll view from the start.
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
    // Only the field is kept in a member; layoutContent reaches the white line behind it through
    // parentWidget().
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
    // The position in these lists is the kind: 0 common, 1 timed, 2 linkage. Names, titles,
    // buttons, marks and the click connections below share this order and must be changed
    // together.
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = new QPushButton(titles.at(kind), content);
        button->setObjectName(QLatin1String(buttons[kind]));
        button->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
        m_kindButtons << button;
        auto* mark = new QLabel(content);
        mark->setObjectName(QLatin1String(marks[kind]));
        mark->setScaledContents(true);
        mark->setPixmap(Image::named(QStringLiteral("SH_addRoomChooseImg")));
        // Marks start hidden, so building the form selects no kind. They are siblings of the
        // buttons rather than children, which is why layoutContent raises them.
        mark->hide();
        m_kindMarks << mark;
    }
    QObject::connect(m_kindButtons.at(0), &QPushButton::clicked, this,
                     [this] { commonSceneBtnListern(m_kindButtons.at(0)); });
    QObject::connect(m_kindButtons.at(1), &QPushButton::clicked, this,
                     [this] { defineTimeSceneBtnListern(m_kindButtons.at(1)); });
    QObject::connect(m_kindButtons.at(2), &QPushButton::clicked, this,
                     [this] { linkageSceneBtnListern(m_kindButtons.at(2)); });

    // This caption and the member caption have no member variable. layoutContent finds them by
    // object name, so renaming one here alone would leave it unplaced.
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
    // Found by this name in layoutContent, because its place depends on the page width.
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
    // Same order as the kind buttons. layoutContent takes the timed view from here with at(Timed)
    // to give it two rows and to find its colon, so reordering the list would size the wrong view.
    m_kebianViews = {common, timed, linkage};
    // Right alignment makes the values end at the page margin however long the text is, and keeps
    // the hour close to the colon.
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

// Builds the panels without placing them; their frames come from panelFrame, either through
// layoutContent or through slidePanel. Each has its choices on top and a cancel button of one row
// height below.
void PVNewAddSceneVC::buildPanels(QWidget* root) {
    m_delayPanel = new QWidget(root);
    m_delayPanel->setObjectName(QStringLiteral("commonChooseYanShiView"));
    m_delayTable = new TableView(m_delayPanel);
    m_delayTable->setObjectName(QStringLiteral("commonChooseYanShiTableViewOutlet"));
    m_delayTable->registerCellFactory(QStringLiteral("yanShiCell"), [] {
        // The identifier given to the cell repeats the one it is registered under; keep the two
        // equal.
        auto* cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("yanShiCell"));
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        Tag::set(cell->textLabel(), 1000);
        cell->textLabel()->setAlignment(Qt::AlignCenter);
        return cell;
    });
    m_delayCancel = panelCancel(m_delayPanel, "cancleCommonChooseYanShiBtnOutlet");
    QObject::connect(m_delayCancel, &QPushButton::clicked, this,
                     [this] { cancleCommonChooseYanShiBtnListern(m_delayCancel); });

    m_timePanel = new QWidget(root);
    m_timePanel->setObjectName(QStringLiteral("defineTimeChooseTimeView"));
    m_timePanel->setAttribute(Qt::WA_StyledBackground);
    // The selector limits the white background to the panel itself, so the rule does not spread to
    // the picker and the cancel button inside it.
    m_timePanel->setStyleSheet(QStringLiteral("#defineTimeChooseTimeView { background-color: white; }"));
    m_picker = new PickerView(m_timePanel);
    m_picker->setObjectName(QStringLiteral("defineTimeChoosePickerOutlet"));
    m_timeCancel = panelCancel(m_timePanel, "cancleDefineTimeChooseTimeBtnOutlet");
    QObject::connect(m_timeCancel, &QPushButton::clicked, this,
                     [this] { cancleDefineTimeChooseTimeBtnListern(m_timeCancel); });
}

// The delay panel is five rows high, four for the table and one for cancel; any other panel gets
// the picker's 180 plus one cancel row. On a page 667 high, location 0 puts the bottom edge at 667
// and location -500 puts it at 1167, out of sight.
QRect PVNewAddSceneVC::panelFrame(const QWidget* panel, int location) {
    const int height = panel == m_delayPanel.data() ? 5 * kDelayRowHeight : kPickerHeight + kDelayRowHeight;
    // The position is the panel's bottom above the page's bottom: 0 on screen, -500 below it.
    return {0, view()->height() - height - location, view()->width(), height};
}

// The target is stored before the move starts, so a resize during the slide lays the panel out at
// its destination. Pass the panel's own location member: layoutContent reads those members and
// would undo a move recorded elsewhere.
void PVNewAddSceneVC::slidePanel(QWidget* panel, int* location, int to, bool animated) {
    *location = to;
    if (animated)
        Animation::animate(kPanelSlide, {Animation::frame(panel, panelFrame(panel, to))});
    else
        panel->setGeometry(panelFrame(panel, to));
}

// Walks down the form with y as the running top edge. It needs the form and both panels to be
// built, and returns early while there is no scroll view. Besides placing widgets it updates
// m_gudingViewHeight, and it can be repeated freely because every position is computed afresh.
void PVNewAddSceneVC::layoutContent() {
    if (!m_scrollView) return;
    const int width = view()->width();
    m_scrollView->setGeometry(view()->rect());
    QWidget* content = m_scrollView->contentView();
    int y = 10;
    m_nameField->parentWidget()->setGeometry(0, y, width, kNameLineHeight);
    m_nameField->setGeometry(100, 0, width - 100 - kSceneMargin, kNameLineHeight);
    y += kNameLineHeight + 10;
    // Three buttons and four margins fill the width. At 375 this gives (375 - 60) / 3 = 105, with
    // left edges at 15, 135 and 255, and the last button ends at 360. The mark sits 4 pixels
    // inside the button's top right corner.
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
    // Starts again from the fixed area's height instead of adding to y. The area ends 10 below the
    // member grid, so the settings begin 20 below it.
    y = m_gudingViewHeight + 10;
    m_kebianView->setGeometry(0, y, width, m_kebianViewHeight);
    // The three views lie on top of each other at the same origin. Qt clips children to their
    // parent, so m_kebianViewHeight decides how much of the front one can be seen.
    for (QWidget* sub : m_kebianViews)
        sub->setGeometry(0, 0, width,
                         sub == m_kebianViews.at(Timed) ? 2 * kSettingRowHeight : kSettingRowHeight);
    const int valueLeft = 110;
    const int valueWidth = width - valueLeft - kSceneMargin;
    m_delayLabel->setGeometry(valueLeft, 0, valueWidth, kSettingRowHeight);
    m_delayButton->setGeometry(0, 0, width, kSettingRowHeight);
    // Hour, colon and minute share the last 60 pixels before the margin as 25, 10 and 25. At width
    // 375 they start at 300, 325 and 335, and the minute ends at 360.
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
    // The content ends 20 below the save button, so the button can be scrolled clear of the page's
    // bottom edge.
    m_scrollView->setContentSize(QSizeF(width, y + kSaveButtonHeight + 20));

    // Placed from the stored location without animation, so an open panel stays open through a
    // resize and a closed one follows the new bottom edge.
    m_delayPanel->setGeometry(panelFrame(m_delayPanel, m_delayPanelLocation));
    m_delayTable->setGeometry(0, 0, width, 4 * kDelayRowHeight);
    m_delayCancel->setGeometry(0, 4 * kDelayRowHeight, width, kDelayRowHeight);
    m_timePanel->setGeometry(panelFrame(m_timePanel, m_timePanelLocation));
    m_picker->setGeometry(0, 0, width, kPickerHeight);
    m_timeCancel->setGeometry(0, kPickerHeight, width, kDelayRowHeight);
    // Keeps both panels above the form; the time panel is raised last and so lies over the delay
    // panel if both are up.
    m_delayPanel->raise();
    m_timePanel->raise();
}

// A widget already has its new size when Qt delivers the resize event, so layoutContent can read
// it from the view. The event is not consumed here; the base class decides that.
bool PVNewAddSceneVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    // A tap on the form's background ends editing of the name.
    SmartHomeForm::endEditingOnTap(m_scrollView, watched, event, m_nameField);
    return PVBaseViewController::eventFilter(watched, event);
}
