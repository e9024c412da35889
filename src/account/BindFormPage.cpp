/*
 * Walks the user from a village down to one room and then on to a phone number and an SMS code. A
 * tap on a structure field goes through eventFilter to structureFieldTapped, which works out the
 * parent's id and opens the list; the pick comes back through getSelectValue, which stores it in
 * m_chosen, the state that decides what may be tapped next. Fields, rows and choices share one
 * index, the level that levelOf derives from a field's tag. loadView has to build the widgets
 * before viewDidLoad fills them, creates the countdown and sends the first structure request,
 * whose reply may remove the phase row.
 */
#include "BindFormPage.h"

#include "AccountSupport.h"
#include "FormParts.h"
#include "PVBindHouseChooseViewController.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/UserInfoHelper.h"
#include "store/Village.h"
#include "ui/Bootstrap.h"
#include "ui/RequestIndicator.h"

#include <QEvent>

namespace {
constexpr int kButtonHeight = 36;
} // namespace

BindFormPage::BindFormPage(Form form, QObject* parent)
    : PVBaseViewController(parent)
    , m_form(std::move(form)) {}

BindFormPage::~BindFormPage() = default;

// Turns a field's tag into the index used by m_rows, m_fields and m_chosen. Other tags give -1,
// which chosenEntry and getSelectValue treat as no level and by which eventFilter tells the phone
// field from the structure fields.
int BindFormPage::levelOf(int tag) {
    switch (tag) {
    case PVBindHouseChooseViewController::kPhaseTag:
        return Phase;
    case PVBindHouseChooseViewController::kBuildingTag:
        return Building;
    case PVBindHouseChooseViewController::kUnitTag:
        return Unit;
    case PVBindHouseChooseViewController::kFloorTag:
        return Floor;
    case PVBindHouseChooseViewController::kRoomTag:
        return Room;
    default:
        return -1;
    }
}

// A tag outside the structure gives the same empty map as a level with nothing chosen, so a caller
// cannot tell the two apart.
QVariantMap BindFormPage::chosenEntry(int tag) const {
    const int level = levelOf(tag);
    return level < 0 ? QVariantMap() : m_chosen.at(level);
}

// requestCode passes the result on as it is, so with no room chosen the request receives an
// invalid value rather than a text.
QVariant BindFormPage::roomId() const {
    return isRoomChosen() ? QVariant(Values::textOrEmpty(m_chosen[Room], "id")) : QVariant();
}

// --- the layout the storyboard gives ---

QLineEdit* BindFormPage::addStructureRow(QWidget* parent, const QString& title, const QString& name,
                                         int tag) {
    // The tag must be one of the five structure tags, since this level indexes m_rows and m_fields
    // below.
    const int level = levelOf(tag);
    QWidget* row = new QWidget(parent);
    // Only the row and its field are stored. layoutContent finds the title and the chevron by
    // object name, so the names set here must match those it looks up.
    FormParts::titleLabel(row, title)->setObjectName(QStringLiteral("rowTitle"));
    QLineEdit* field = FormParts::plainField(row, name, QStringLiteral("请选择"));
    Tag::set(field, tag);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus); // never takes the keyboard: a tap opens the list
    field->setCursor(Qt::PointingHandCursor);
    auto* chevron = new QLabel(QStringLiteral("›"), row);
    chevron->setObjectName(QStringLiteral("rowChevron"));
    chevron->setFont(Font::systemFontOfSize(20));
    FormParts::setColors(chevron, QColor(0xBB, 0xBB, 0xBB));
    FormParts::line(row);
    m_rows[level] = row;
    m_fields[level] = field;
    return field;
}

void BindFormPage::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, FormParts::kPageColor);

    m_villageRow = FormParts::whiteBox(view);
    FormParts::titleLabel(m_villageRow, QStringLiteral("当前小区"))
        ->setObjectName(QStringLiteral("rowTitle"));
    m_nowVillageNameLabel = new QLabel(m_villageRow);
    m_nowVillageNameLabel->setObjectName(QStringLiteral("nowVillageNameLabel"));
    m_nowVillageNameLabel->setTextFormat(Qt::PlainText);
    m_nowVillageNameLabel->setFont(Font::systemFontOfSize(15));
    FormParts::setColors(m_nowVillageNameLabel, FormParts::kInk);

    m_structureBox = FormParts::whiteBox(view);
    addStructureRow(m_structureBox, QStringLiteral("分期"), QStringLiteral("fenqiTfd"),
                    PVBindHouseChooseViewController::kPhaseTag);
    // addStructureRow names the field but not the row, so the phase row gets its name here, after
    // the call has stored it.
    m_rows[Phase]->setObjectName(QStringLiteral("fenqiView"));
    addStructureRow(m_structureBox, QStringLiteral("楼栋"), QStringLiteral("buildingTfd"),
                    PVBindHouseChooseViewController::kBuildingTag);
    addStructureRow(m_structureBox, QStringLiteral("单元"), QStringLiteral("danyuanTfd"),
                    PVBindHouseChooseViewController::kUnitTag);
    addStructureRow(m_structureBox, QStringLiteral("楼层"), QStringLiteral("floorTfd"),
                    PVBindHouseChooseViewController::kFloorTag);
    addStructureRow(m_structureBox, QStringLiteral("房间"), QStringLiteral("houseNumTfd"),
                    PVBindHouseChooseViewController::kRoomTag);

    m_codeBox = FormParts::whiteBox(view);
    m_phoneTitle = FormParts::titleLabel(m_codeBox, m_form.phoneTitle);
    m_phoneNumTf = FormParts::plainField(m_codeBox, QStringLiteral("phoneNumTf"), m_form.phonePlaceholder);
    // The limit is set only when positive, because a QLineEdit with a maximum length of 0 would
    // accept no text at all.
    if (m_form.phoneMaxLength > 0) m_phoneNumTf->setMaxLength(m_form.phoneMaxLength);
    FormParts::line(m_codeBox);
    m_otherTitle = FormParts::titleLabel(m_codeBox, m_form.otherTitle);
    m_vertifyCodeTf =
        FormParts::plainField(m_codeBox, QStringLiteral("vertifyCodeTf"), m_form.otherPlaceholder);
    m_sendMsgBtn = FormParts::sendCodeButton(m_codeBox);

    m_bindBtn = FormParts::mainButton(view, m_form.buttonTitle, QStringLiteral("bindBtn"));

    // The view is set before the layout, because layoutContent takes the page from viewIfLoaded()
    // and would return without placing anything.
    setView(view);
    layoutContent();
}

// Places the widgets from the page's current width and can be repeated: it runs after loading, on
// a resize of the view and when the phase row goes. Until loadView has built the page it does
// nothing.
void BindFormPage::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_villageRow) return;
    const int width = page->width();
    // A height of 0 hides the row with its children. The field stops 30 before the right edge and
    // the chevron, 15 wide, starts 25 before it, so the two do not overlap.
    const auto placeRow = [width](QWidget* row, int y, int height) {
        row->setGeometry(0, y, width, height);
        row->setVisible(height > 0);
        if (auto* title = row->findChild<QLabel*>(QStringLiteral("rowTitle")))
            title->setGeometry(FormParts::kTitleX, 0, 80, height);
        if (auto* field = row->findChild<QLineEdit*>())
            field->setGeometry(FormParts::kFieldX, 0, width - FormParts::kFieldX - 30, height);
        if (auto* chevron = row->findChild<QLabel*>(QStringLiteral("rowChevron")))
            chevron->setGeometry(width - 25, 0, 15, height);
        if (auto* rule = row->findChild<QWidget*>(QStringLiteral("rowLine")))
            rule->setGeometry(FormParts::kTitleX, height - 1, width - FormParts::kTitleX, 1);
    };

    m_villageRow->setGeometry(0, 0, width, kRowHeight);
    m_villageRow->findChild<QLabel*>(QStringLiteral("rowTitle"))
        ->setGeometry(FormParts::kTitleX, 0, 80, kRowHeight);
    m_nowVillageNameLabel->setGeometry(FormParts::kFieldX, 0, width - FormParts::kFieldX - FormParts::kTitleX,
                                       kRowHeight);

    // y counts within the structure box and ends up as its height: five rows of 44 make 220, and
    // with a phase height of 0 the other four make 176.
    int y = 0;
    for (int level = Phase; level < LevelCount; ++level) {
        const int height = level == Phase ? m_fenqiViewHeight : kRowHeight;
        placeRow(m_rows[level], y, height);
        y += height;
    }
    // The room row is the last one, with no row below it to be divided from.
    if (auto* last = m_rows[Room]->findChild<QWidget*>(QStringLiteral("rowLine"))) last->hide();
    m_structureBox->setGeometry(0, kRowHeight + FormParts::kBoxGap, width, y);

    // Two rows; the get-code button sits beside the field of the second.
    const int codeTop = m_structureBox->geometry().bottom() + 1 + FormParts::kBoxGap;
    // QRect::bottom() is y + height - 1, hence the + 1 in codeTop and in the main button's
    // position.
    m_codeBox->setGeometry(0, codeTop, width, 2 * kRowHeight);
    // phoneFirst swaps the two rows: true gives phoneTop 0 and otherTop 44, false gives 44 and 0.
    // Whichever field lands in the second row gets the narrower width besideSend.
    const int phoneTop = m_form.phoneFirst ? 0 : kRowHeight;
    const int otherTop = kRowHeight - phoneTop;
    const int fullWidth = width - FormParts::kFieldX - FormParts::kTitleX;
    const int besideSend = width - FormParts::kFieldX - FormParts::kSendWidth - 2 * FormParts::kTitleX;
    m_phoneTitle->setGeometry(FormParts::kTitleX, phoneTop, 80, kRowHeight);
    m_phoneNumTf->setGeometry(FormParts::kFieldX, phoneTop, m_form.phoneFirst ? fullWidth : besideSend,
                              kRowHeight);
    m_codeBox->findChild<QWidget*>(QStringLiteral("rowLine"))
        ->setGeometry(FormParts::kTitleX, kRowHeight - 1, width - FormParts::kTitleX, 1);
    m_otherTitle->setGeometry(FormParts::kTitleX, otherTop, 80, kRowHeight);
    m_vertifyCodeTf->setGeometry(FormParts::kFieldX, otherTop, m_form.phoneFirst ? besideSend : fullWidth,
                                 kRowHeight);
    // The button stays in the second row in either order. It starts at 44 + 7 = 51 and is 30 high,
    // which leaves 7 above and 7 below it in the row.
    m_sendMsgBtn->setGeometry(width - FormParts::kSendWidth - FormParts::kTitleX, kRowHeight + 7,
                              FormParts::kSendWidth, 30);

    m_bindBtn->setGeometry(20, m_codeBox->geometry().bottom() + 1 + 30, width - 40, kButtonHeight);
}

// --- loading ---

void BindFormPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    Bootstrap::addDefaultStyleWithHighlighted(m_sendMsgBtn, false, 4, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    Bootstrap::addDefaultStyleWithHighlighted(m_bindBtn, true, 18);

    // The page always works on the selected village.
    m_selectVillage = UserInfoHelper::share()->getSelectVillageInfo();
    m_villageId = Village::fromStored(m_selectVillage).id();
    m_nowVillageNameLabel->setText(Values::textOrEmpty(m_selectVillage, "des"));

    // One chooser serves all levels. As its delegate, this page receives the picks in
    // getSelectValue.
    m_chooseViewController = new PVBindHouseChooseViewController(this);
    m_chooseViewController->setDelegate(this);
    // Has to exist before requestCode gets its reply or timerUpdate is called, as both use it
    // directly.
    m_countdown = new SmsCountdown(m_sendMsgBtn, this);

    // The structure fields are read-only and take no focus, so this filter is how their taps open
    // a list. The phone field is watched to hold back taps before a room is chosen, and the view
    // for its resizes.
    for (const QPointer<QLineEdit>& field : m_fields)
        field->installEventFilter(this);
    m_phoneNumTf->installEventFilter(this);
    view()->installEventFilter(this);
    // Nothing is chosen yet, so this starts the phone field with Qt::NoFocus.
    updatePhoneField();

    // Sends the same id and type as a tap on the phase field, but the reply is read only to learn
    // whether the village has a phase level.
    getbuildingListWithVillageId(m_villageId, QStringLiteral("1"));
}

// The keyboard manager is a shared object, so what is switched on here must be switched off again
// in viewWillDisappear or it would stay on for other pages.
void BindFormPage::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    KeyboardManager::shared()->setEnabled(true);
    KeyboardManager::shared()->setAutoToolbarEnabled(true);
}

void BindFormPage::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
    KeyboardManager::shared()->setAutoToolbarEnabled(false);
}

bool BindFormPage::eventFilter(QObject* watched, QEvent* event) {
    // Qt delivers Resize after the widget has its new size, so layoutContent already reads the new
    // width. The event is then passed on.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            // These taps take no keyboard; like a tap anywhere else on the page they end editing.
            if (levelOf(Tag::of(field)) >= 0) {
                keyboardHide();
                structureFieldTapped(field);
                // Returning true consumes the press, so the line edit itself does not handle it.
                return true;
            }
            // Once a room is chosen this test fails, and the press goes on to the base class like
            // other events.
            if (field == m_phoneNumTf && !isRoomChosen()) {
                keyboardHide();
                showFieldAlert(QStringLiteral("请先选择房间！"));
                return true;
            }
        }
    }
    return PVBaseViewController::eventFilter(watched, event);
}

void BindFormPage::getbuildingListWithVillageId(const QString& villageId, const QString& type) {
    RequestIndicator::show(UserAPI::getPlotMessageWithId(
        villageId, type,
        AccountReply::completion(this, m_form.structureRules, [this](const QVariantMap& envelope) {
            ProgressHUD::dismiss(this);
            structureLoaded(envelope);
        })));
}

// A reply without a "result" map gives an empty map here rather than an error, and the phase row
// then stays.
void BindFormPage::structureLoaded(const QVariantMap& envelope) {
    const QVariant childLevel = envelope.value(ReplyEnvelope::Result).toMap().value(QStringLiteral("type"));
    if (Values::textOrEmpty(childLevel) == QLatin1String("3")) {
        // The village's children are buildings: it has no phase level.
        m_fenqiViewHeight = 0;
        // The height alone only hides the row. This flag makes a tap on the building field use the
        // village as parent instead of asking for a phase. The new layout moves the remaining rows
        // up by 44.
        m_noPhase = true;
        layoutContent();
    }
}

// --- the structure levels ---

void BindFormPage::showFieldAlert(const QString& message) {
    AccountSupport::showAlert(this, QString(), message);
}

// Finds the parent whose children the list shall show. The type sent follows that parent: village
// 1, phase 2, building 3, unit 4, floor 5. If the chosen building has the id 7, a tap on the unit
// field asks for parent 7 with type 3. While the parent is not chosen, an alert is shown and the
// list is not opened.
void BindFormPage::structureFieldTapped(QLineEdit* field) {
    const int level = levelOf(Tag::of(field));
    QString parentId;
    QString type;
    switch (level) {
    case Phase:
        if (m_villageId.isEmpty()) return showFieldAlert(QStringLiteral("请先选择小区"));
        parentId = m_villageId;
        type = QStringLiteral("1");
        break;
    case Building:
        // Without phases the buildings hang directly under the village, so this sends what the
        // Phase case sends: the village's id with type 1.
        if (m_noPhase) {
            parentId = m_villageId;
            type = QStringLiteral("1");
        } else {
            if (m_chosen[Phase].isEmpty()) return showFieldAlert(QStringLiteral("请先选择分期！"));
            parentId = Values::textOrEmpty(m_chosen[Phase], "id");
            type = QStringLiteral("2");
        }
        break;
    case Unit:
        if (m_chosen[Building].isEmpty()) return showFieldAlert(QStringLiteral("请先选择楼栋！"));
        parentId = Values::textOrEmpty(m_chosen[Building], "id");
        type = QStringLiteral("3");
        break;
    case Floor:
        if (m_chosen[Unit].isEmpty()) return showFieldAlert(QStringLiteral("请先选择单元！"));
        parentId = Values::textOrEmpty(m_chosen[Unit], "id");
        type = QStringLiteral("4");
        break;
    case Room:
        if (m_chosen[Floor].isEmpty()) return showFieldAlert(QStringLiteral("请先选择楼层！"));
        parentId = Values::textOrEmpty(m_chosen[Floor], "id");
        type = QStringLiteral("5");
        break;
    default:
        return;
    }
    m_chooseViewController->chooseInfoWithVC(this, field, parentId, type);
}

// Takes over a pick for the level of the given field. A null field, or one without a structure
// tag, is ignored.
void BindFormPage::getSelectValue(QLineEdit* textField, const QVariantMap& value) {
    const int level = textField ? levelOf(Tag::of(textField)) : -1;
    if (level < 0) return;
    textField->setText(Values::textOrEmpty(value, "des"));
    // Picking the same entry again keeps the levels below, because they still belong to it.
    if (m_chosen[level] == value) return;
    const bool hadChoice = !m_chosen[level].isEmpty();
    m_chosen[level] = value;
    // On a first choice the lower levels are still empty, since their lists open only after this
    // one is chosen. On a later one they belong to the old parent: a new building clears unit,
    // floor and room but leaves the phase.
    if (hadChoice) {
        for (int lower = level + 1; lower < LevelCount; ++lower) {
            m_chosen[lower].clear();
            m_fields[lower]->setText(QString(QLatin1String("")));
        }
    }
    // Runs after the clearing, because a change at a higher level may have removed the room.
    updatePhoneField();
}

// The phone field takes the keyboard only once a room is chosen.
void BindFormPage::updatePhoneField() {
    const bool roomChosen = isRoomChosen();
    m_phoneNumTf->setFocusPolicy(roomChosen ? Qt::ClickFocus : Qt::NoFocus);
    // Changing the focus policy does not take away focus the field already has, so it is cleared
    // separately.
    if (!roomChosen && m_phoneNumTf->hasFocus()) m_phoneNumTf->clearFocus();
}

void BindFormPage::keyboardHide() {
    AccountSupport::endEditing();
}

// --- the SMS code ---

void BindFormPage::requestCode(const QString& phone, const AccountReply::Rules& rules) {
    RequestIndicator::show(UserAPI::getVerifyCodeWithUserId(
        UserAPI::getUserId(), roomId(), phone, QStringLiteral("0"),
        AccountReply::completion(this, rules, [this](const QVariantMap& envelope) {
            // codeSent hands back the session id, which replaces the one kept from an earlier
            // code.
            m_sessionId = m_countdown->codeSent(envelope);
        })));
}

void BindFormPage::timerUpdate() {
    m_countdown->timerUpdate();
}
