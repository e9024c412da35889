/*
 * Builds and runs a form that gathers a house, a repair type, a description, a name, a phone
 * number and photos and sends them in one request. buildContent makes the widgets; loadUI then
 * sets their first values, connects them and asks for the user's houses. The chosen house lives in
 * m_vInfoDic and the type in m_repairType, each changed together with the widget that shows it,
 * while the other entries are read from their fields when needed. The checks, send and listedAs
 * all draw on this state. popView returns to the repair list and reloads it from page 1.
 */
#include "PVAddRepairVC.h"

#include "PVRepairVC.h"
#include "PropertyForm.h"
#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "RequestListPage.h"
#include "account/AccountReply.h"
#include "account/PVChooseVillageViewController.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/House.h"
#include "store/UserInfoHelper.h"
#include "ui/PVValidatieTool.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// An empty text passes, since all_of is true for an empty range, and isDigit also accepts decimal
// digits of other scripts. Whether the text is a phone number is left to isPhone.
bool onlyDecimalDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The tag carries the repair type: chooseType subtracts kTypeTagBase from it to get the number
// that is sent. The checked state alone drives the icon, the border and the text colour.
QPushButton* typeButton(QWidget* parent, const char* name, const QString& title, int tag,
                        const QString& image, const QString& selectedImage) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QString::fromLatin1(name));
    Tag::set(button, tag);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(13));
    QIcon icon;
    icon.addPixmap(Image::named(image), QIcon::Normal, QIcon::Off);
    icon.addPixmap(Image::named(selectedImage), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid rgb(220,220,220); border-radius: 4px; background: "
                       "white; color: rgb(102,102,102); }"
                       "QPushButton:checked { border-color: rgb(255,192,0); color: rgb(51,51,51); }"));
    return button;
}

QLabel* rowTitle(QWidget* row, const QString& text) {
    QLabel* title = PropertyLook::label(row, 14, PropertyLook::textColor());
    title->setText(text);
    title->setGeometry(PropertyForm::kMargin, 0, 80, row->height());
    return title;
}

// The fixed left edge of 96 lines the fields up from row to row; the width takes what is left of
// the screen up to the margin.
QLineEdit* rowField(QWidget* row, const char* name, const QString& placeholder) {
    auto* field = new QLineEdit(row);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(Font::systemFontOfSize(14));
    field->setGeometry(96, 0, Screen::width() - 96 - PropertyForm::kMargin, row->height());
    return field;
}
} // namespace

// kFirstSlotLeft is also the left of the rectangle loadUI gives buildPhotoRow, so the add button
// and the first photo share one edge.
PVAddRepairVC::PVAddRepairVC(QObject* parent)
    : RequestFormPage(
          {.placeholder = kPlaceholder, .firstPhotoLeft = kFirstSlotLeft, .keyboardToolbar = true}, parent) {}

// The scene: the house row, the type row, the description with the photo row, the name and phone
// rows and the submit button.
int PVAddRepairVC::buildContent(QWidget* content) {
    const int width = Screen::width();
    const PropertyForm::ChooserRow houseRow =
        PropertyForm::chooserRow(content, QStringLiteral("报修房间"), "villageLabel");
    m_villageLabel = houseRow.value;
    m_chooseVillageBtn = houseRow.button;

    QWidget* typeRow = PropertyLook::whiteBand(content, 70, 92);
    QLabel* typeTitle = rowTitle(typeRow, QStringLiteral("报修类型"));
    typeTitle->setGeometry(PropertyForm::kMargin, 6, 120, 24);
    // Three equal buttons with two gaps of 10 between them, rounded down. With a screen of 375 and
    // a margin of 15, for example, each is (375 - 30 - 20) / 3 = 108 wide, and they start at 15,
    // 133 and 251.
    const int typeWidth = (width - 2 * PropertyForm::kMargin - 2 * 10) / 3;
    m_houseRepairBtn =
        typeButton(typeRow, "houseRepairBtn", QStringLiteral("房屋维修"), kTypeTagBase + 3,
                   QStringLiteral("repair_houseRepair"), QStringLiteral("repair_selectedHouseRepair"));
    m_waterGassRepairBtn =
        typeButton(typeRow, "waterGassRepairBtn", QStringLiteral("水电燃气"), kTypeTagBase + 2,
                   QStringLiteral("repair_gasRepair"), QStringLiteral("repair_selectedGasRepair"));
    m_publicRrpairBtn =
        typeButton(typeRow, "publicRrpairBtn", QStringLiteral("公共设施"), kTypeTagBase + 1,
                   QStringLiteral("repair_publicRepair"), QStringLiteral("repair_selectedPublicRepair"));
    // buttonArry() reads the members, so all three buttons must exist by now. Its order is the
    // order on screen from left to right, which runs against the type numbers: 3, 2, 1.
    const QList<QPushButton*> types = buttonArry();
    for (int i = 0; i < types.size(); ++i)
        types.at(i)->setGeometry(PropertyForm::kMargin + i * (typeWidth + 10), 36, typeWidth, 44);

    // Bands are given by top and height: this one ends at 360, 10 points above the name row. That
    // row ends at 414, and the phone row at 415 leaves a one-point line between them. Moving one
    // band means moving those below it by hand.
    m_contentView = PropertyLook::whiteBand(content, 172, 188);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    buildTextBox(m_contentView, "contentTextView", 110, "placeholderLabel");

    QWidget* callRow = PropertyLook::whiteBand(content, 370, 44);
    rowTitle(callRow, QStringLiteral("联系人"));
    m_callTextField = rowField(callRow, "callTextField", QStringLiteral("请输入您的称呼"));
    QWidget* mobileRow = PropertyLook::whiteBand(content, 415, 44);
    rowTitle(mobileRow, QStringLiteral("手机号码"));
    m_mobileTextField = rowField(mobileRow, "mobileTextField", QStringLiteral("请输入您的手机号码"));

    m_submitBtn = PropertyForm::submitButton(content, 480);
    return 540;
}

QList<QPushButton*> PVAddRepairVC::buttonArry() const {
    return {m_houseRepairBtn, m_waterGassRepairBtn, m_publicRrpairBtn};
}

void PVAddRepairVC::loadUI() {
    setTitle(kTitle);
    connect(m_submitBtn, &QPushButton::clicked, this, [this] { submitRepair(m_submitBtn); });

    // Must agree with the button checked just below: houseRepairBtn has the tag kTypeTagBase + 3.
    // setChecked emits no clicked signal, so chooseType does not run here to set the type.
    m_repairType = QStringLiteral("3");
    for (QPushButton* button : buttonArry()) {
        button->setChecked(button == m_houseRepairBtn);
        connect(button, &QPushButton::clicked, this, [this, button] { chooseType(button); });
    }

    setUpTextBox(5);

    // Only a starting value: the user may change it, and the field's text is what gets checked and
    // sent.
    m_mobileTextField->setText(UserInfoHelper::share()->getPhoneNum());
    m_callTextField->clear();

    // The row starts 10 points under the text view, whose geometry comes from buildContent;
    // bottom() + 1 is its real lower edge.
    buildPhotoRow(m_contentView,
                  QRect(kFirstSlotLeft, m_textView->geometry().bottom() + 1 + 10, kSlotWidth, kSlotHeight),
                  {QSize(kSlotWidth, kSlotHeight), kSlotGap, QStringLiteral("repairPhoto")},
                  [] { return kMaxPhotos; });
    connect(m_chooseVillageBtn, &QPushButton::clicked, this,
            [this] { chooseVillageAction(m_chooseVillageBtn); });

    PropertyForm::endEditingOnTap(this, {m_baseScrollView->contentView(), m_contentView},
                                  [this] { keyboardHide(); });
    getUserBindInfoWithUserId(UserInfoHelper::share()->getUserId());
}

// --- the house ---

void PVAddRepairVC::bindListLoaded(bool ok, const QVariantList& houses) {
    // A failed answer leaves the houses from an earlier one in place.
    if (ok) m_mData = houses;
    // Only the label changes here. m_vInfoDic keeps its value, and while that holds no house the
    // first check stops the form from being sent.
    if (houses.isEmpty()) {
        m_villageLabel->setText(kChooseHouse);
        return;
    }
    setHouse(PropertyListPage::inSelectedVillage(m_mData));
}

// The label joins two fields of the record with a space, so "des" = "A" and "det" = "B" show as "A
// B". The whole record is kept, because the house id for sending is taken from it.
void PVAddRepairVC::setHouse(const QVariantMap& house) {
    m_vInfoDic = house;
    m_villageLabel->setText(Values::textOrEmpty(house, "des") + u' ' + Values::textOrEmpty(house, "det"));
}

// The chooser is given an empty list here, not m_mData; the house it hands back goes through
// setHouse like the preselected one.
void PVAddRepairVC::chooseVillageAction(QAbstractButton*) {
    PropertyForm::pickHouse(this, PVChooseVillageViewController::kRepairVC, {},
                            [this](const QVariantMap& house) { setHouse(house); });
}

void PVAddRepairVC::addPiction(QAbstractButton*) {
    offerPhotoSources();
}

// A click has already toggled the sender, so clicking the chosen type again would uncheck it; the
// loop checks it again and clears the others. The type is then read from the tag: 1002 - 1000
// gives "2".
void PVAddRepairVC::chooseType(QAbstractButton* sender) {
    for (QPushButton* button : buttonArry())
        button->setChecked(button == sender);
    m_repairType = QString::number(Tag::of(sender) - kTypeTagBase);
}

// --- sending ---

QString PVAddRepairVC::firstFailingCheck() const {
    const QString name = m_callTextField->text();
    const QString description = m_textView->toPlainText();
    const QString mobile = m_mobileTextField->text();
    // The first failing check decides the message, so the order matters: house, emoji in name or
    // description, name, phone number, description. The house counts as chosen only when its
    // record yields a house id.
    if (House::fromServer(m_vInfoDic).houseId().isEmpty()) return QStringLiteral("请先选择房间");
    if (PVValidatieTool::stringContainsEmoji(name) || PVValidatieTool::stringContainsEmoji(description))
        return QStringLiteral("输入内容不能含有表情");
    if (PVValidatieTool::isBlank(name)) return QStringLiteral("请输入您的称呼");
    // The digit test comes first, so a number with spaces, dashes or a leading plus is refused
    // before isPhone is asked.
    if (!onlyDecimalDigits(mobile) || !PVValidatieTool::isPhone(mobile))
        return QStringLiteral("请输入正确的手机号码");
    if (PVValidatieTool::isBlank(description)) return QStringLiteral("内容不能为空");
    return {};
}

void PVAddRepairVC::submitRepair(QAbstractButton*) {
    submit();
}

// The user id is read anew for each send. The description and the name go out exactly as typed,
// without trimming, and m_repairType holds the number as text. The rules are static, so one object
// serves all sends.
QPointer<RequestManager> PVAddRepairVC::send() {
    static const AccountReply::Rules rules{.loginTakenOver = true, .reLoginBack = false};
    return UserAPI::repairSubmitWithUserId(UserAPI::getUserId(), House::fromServer(m_vInfoDic).houseId(),
                                           m_textView->toPlainText(), m_repairType, m_callTextField->text(),
                                           m_mobileTextField->text(), imageArry(),
                                           sendCompletion(rules, kSubmitted));
}

// Asks for page 1 only, and leaves the four filter arguments as invalid QVariants.
QPointer<RequestManager> PVAddRepairVC::readList(UserAPI::Block block) {
    return UserAPI::getRepairListWithUserId(UserAPI::getUserId(), QVariant(), QVariant(), QVariant(),
                                            QVariant(), QStringLiteral("1"), RequestListPage::kPageSize,
                                            std::move(block));
}

// Takes the house, the text and the type from the same places as send, so the two agree only while
// the form is left unchanged.
QVariantMap PVAddRepairVC::listedAs() const {
    // A repair record names its house by the village's and the house's own names.
    return {{QStringLiteral("des"), Values::textOrEmpty(m_vInfoDic, "des")},
            {QStringLiteral("det"), Values::textOrEmpty(m_vInfoDic, "det")},
            {QStringLiteral("cnt"), m_textView->toPlainText()},
            {QStringLiteral("type"), m_repairType}};
}

void PVAddRepairVC::popView() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    for (ViewController* page : navigation->viewControllers()) {
        auto* list = qobject_cast<PVRepairVC*>(page);
        if (!list) continue;
        // The pop comes first, then the page number is set back to 1 before loadData, so that the
        // reload starts from the first page. Without a repair list in the stack nothing happens
        // and the form stays.
        navigation->popToViewController(list, true);
        list->setPageNum(1);
        list->loadData();
        return;
    }
}
