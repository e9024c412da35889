/*
 * Builds the address form in code, fills it from m_addressDic or the selected village, and sends
 * it to the server as an add or an update. The form's state is the text of the four value labels
 * plus m_villageId: the picker and the text editor write into these, and collectFields reads them
 * back. The flags and the address map have to be set before the view loads, since viewDidLoad
 * takes the layout and starting values from them. A save passes m_gate and is remembered in
 * m_doubt and m_sentFields, so readAddresses can finish it when its reply was lost.
 */
#include "O2O_editAddressViewController.h"

#include "CS_newAddressTreeViewController.h"
#include "DeliveryAddress.h"
#include "MallMemberScenes.h"
#include "MallPageSupport.h"
#include "O2O_addressListViewController.h"
#include "O2O_editAdressTextViewController.h"
#include "account/AccountSupport.h"
#include "account/FormParts.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActDoubt.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/House.h"
#include "store/UserInfoHelper.h"
#include "ui/PVValidatieTool.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {
const QColor kFormBackground(0xF4, 0xF4, 0xF4);
const QColor kValue(0x33, 0x33, 0x33);
constexpr int kVillageTag = 1;
// The bar is translucent over this page: the rows start below it (status strip and bar, 64 points).
constexpr int kBoxTop = NavigationController::kContentTopUnderOpaqueBar + 10;
// How long a refusal's text shows before the addresses are read again.
constexpr double kSaveRefusalSeconds = 1.0;

// Whether `held` (an address the server keeps) holds what a save sent: the same record for an
// update, the same four values for an add.
bool savedAs(const QVariantMap& held, const QVariantMap& sent) {
    // An id is compared only if one was sent. A new address has none yet, so it is recognised by
    // its values alone.
    if (sent.contains(DeliveryAddress::Id) &&
        Foundation::textOf(held.value(DeliveryAddress::Id)) != sent.value(DeliveryAddress::Id).toString())
        return false;
    // The values are compared for an update too: if record 7 was sent with a new phone and the
    // server still holds 7 with the old phone, the save has not gone through.
    for (const QString& key : {DeliveryAddress::VillageId, DeliveryAddress::HouseNumber,
                               DeliveryAddress::Consignee, DeliveryAddress::Phone})
        if (Foundation::textOf(held.value(key)) != sent.value(key).toString()) return false;
    return true;
}

// The addresses of the user's list, which the server groups by village.
QVariantList addressesIn(const QVariantList& groups) {
    QVariantList addresses;
    // Streaming a list into a list joins the elements, so groups of 2 and 3 addresses give one
    // flat list of 5. A group without address data adds nothing.
    for (const QVariant& group : groups)
        addresses << group.toMap().value(DeliveryAddress::GroupData).toList();
    return addresses;
}
} // namespace

O2O_editAddressViewController::O2O_editAddressViewController(QObject* parent)
    : PVBaseViewController(parent)
    // An address is known by its record as saved: an update makes a key that was not there before.
    , m_doubt(ActDoubt::byFields({DeliveryAddress::Id, DeliveryAddress::VillageId, DeliveryAddress::HouseNumber,
                                  DeliveryAddress::Consignee, DeliveryAddress::Phone})) {}

O2O_editAddressViewController::~O2O_editAddressViewController() = default;

void O2O_editAddressViewController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    m_box = FormParts::whiteBox(view);
    // The labels start as children of m_box, and addRow then moves each one into its row.
    m_quYu_Lable = new QLabel(m_box);
    m_messAddress_Lable = new QLabel(m_box);
    m_nameLable = new QLabel(m_box);
    m_phone_Lable = new QLabel(m_box);
    // The tags 1 to 4 tie the row to valueLabel, editAction and the three hashes. A row that
    // changes its tag must change in all of them, and kVillageTag must stay the village's.
    addRow(m_box, 1, QStringLiteral("所在小区"), m_quYu_Lable);
    addRow(m_box, 2, QStringLiteral("门牌号"), m_messAddress_Lable);
    addRow(m_box, 3, QStringLiteral("收货人"), m_nameLable);
    addRow(m_box, 4, QStringLiteral("联系电话"), m_phone_Lable);
    m_quYu_Lable->setObjectName(QStringLiteral("quYu_Lable"));
    m_messAddress_Lable->setObjectName(QStringLiteral("messAddress_Lable"));
    m_nameLable->setObjectName(QStringLiteral("nameLable"));
    m_phone_Lable->setObjectName(QStringLiteral("phone_Lable"));
    m_captions.value(1)->setObjectName(QStringLiteral("disXiaoQuLable"));
    m_captions.value(2)->setObjectName(QStringLiteral("disMessAddressLable"));
    m_captions.value(3)->setObjectName(QStringLiteral("disNameLable"));
    m_captions.value(4)->setObjectName(QStringLiteral("disPhoneLable"));
    const QString buttonNames[] = {QStringLiteral("villageBtn"), QStringLiteral("houseBtn"),
                                   QStringLiteral("nameBtn"), QStringLiteral("phoneBtn")};
    // Tags count from 1 and the array from 0, so tag 1 takes buttonNames[0], "villageBtn".
    for (int tag = 1; tag <= 4; ++tag)
        m_buttons.value(tag)->setObjectName(buttonNames[tag - 1]);
    m_saveButton = FormParts::mainButton(view, QStringLiteral("保存"), QStringLiteral("saveAddressBtn"));
    setView(view);
}

void O2O_editAddressViewController::addRow(QWidget* box, int tag, const QString& caption, QLabel* value) {
    auto* row = new QWidget(box);
    row->setObjectName(QStringLiteral("row%1").arg(tag));
    auto* title = new QLabel(caption, row);
    title->setFont(Font::systemFontOfSize(15));
    title->setGeometry(15, 0, 80, kRowHeight);
    value->setParent(row);
    value->setFont(Font::systemFontOfSize(15));
    FormParts::setColors(value, kValue);
    // The value starts at 100 and ends 30 short of the right edge: on a screen 375 wide it is 245
    // wide and ends at 345.
    value->setGeometry(100, 0, Screen::width() - 130, kRowHeight);
    QWidget* line = FormParts::line(row);
    line->setGeometry(15, kRowHeight - 1, Screen::width() - 15, 1);
    // Made after the labels and the line, the button lies on top of them and covers the whole row,
    // so a tap anywhere in the row reaches it. Its transparent style lets the texts below show
    // through.
    auto* button = new QPushButton(row);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setGeometry(0, 0, Screen::width(), kRowHeight);
    // editAction reads this tag back to tell which row was tapped.
    Tag::set(button, tag);
    connect(button, &QPushButton::clicked, this, [this, button] { editAction(button); });
    m_captions.insert(tag, title);
    m_buttons.insert(tag, button);
    m_rows.insert(tag, row);
}

// Stacks the rows from the top of the box and fits the box and the save button to the result. With
// the village row the box is 4 x 50 = 200 high; with that row's height at 0 the house row moves up
// to y 0 and the box is 150 high.
void O2O_editAddressViewController::layoutRows() {
    int y = 0;
    for (int tag = 1; tag <= 4; ++tag) {
        QWidget* row = m_rows.value(tag);
        const int height = tag == kVillageTag ? m_villageViewHeight : kRowHeight;
        row->setGeometry(0, y, Screen::width(), height);
        row->setVisible(height > 0);
        y += height;
    }
    m_box->setGeometry(0, kBoxTop, Screen::width(), y);
    // QRect::bottom() is the last row of pixels inside the box (top + height - 1), so adding 31
    // leaves a gap of 30 above the button.
    m_saveButton->setGeometry(20, m_box->geometry().bottom() + 31, Screen::width() - 40, 40);
}

void O2O_editAddressViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    Animation::setBackgroundColor(view(), kFormBackground);
    setTitle(kTitle);
    // Set before layoutRows, which reads it. When the row is hidden the village still has to come
    // from the address map or the selected village, because a save is refused without one.
    m_villageViewHeight = m_addNewAddress && !m_isFromOrder ? kRowHeight : 0;
    layoutRows();
    m_messAddress_Lable->setText(Values::textOrEmpty(m_addressDic, DeliveryAddress::HouseNumber));
    m_nameLable->setText(Values::textOrEmpty(m_addressDic, DeliveryAddress::Consignee));
    m_phone_Lable->setText(Values::textOrEmpty(m_addressDic, DeliveryAddress::Phone));
    m_villageId = Values::textOrEmpty(m_addressDic, DeliveryAddress::VillageId);
    m_quYu_Lable->setText(Values::textOrEmpty(m_addressDic, DeliveryAddress::VillageName));
    // Runs after the labels took their texts from the address map, since it overwrites some of
    // them, and before initAddressDisColor, which judges the final texts.
    if (m_isFromOrder && m_addNewAddress) prefillFromSelectedVillage();
    initAddressDisColor();
    // The gate decides when the addresses are read and readAddresses does the reading. It must
    // report back through the Settled callback on success and on failure alike.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAddresses(std::move(settled)); }, kSaveFailed);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveAddressAction(m_saveButton); });
    // The addresses held before the first save: a tap before this read has ended waits for it.
    m_gate->refresh();
}

// Sets the village first, then looks for a bound house in it. Without a match, the house number
// and phone keep what the address map gave; the receiver's name is not touched in either case.
void O2O_editAddressViewController::prefillFromSelectedVillage() {
    UserInfoHelper* user = UserInfoHelper::share();
    m_villageId = user->getSelectVillageId();
    m_quYu_Lable->setText(Values::textOrEmpty(user->getSelectVillageInfo(), "des"));
    const std::optional<qint64> selected = Numbers::exactInteger(m_villageId);
    // This return also protects the comparison in the loop: two empty optionals compare equal, so
    // an unreadable village id would otherwise match a house whose id is unreadable too.
    if (!selected) return;
    for (const QVariant& house : user->getBindInfo()) {
        if (Numbers::exactInteger(House::fromServer(house.toMap()).villageId()) != selected) continue;
        m_messAddress_Lable->setText(Values::textOrEmpty(house.toMap(), "det"));
        m_phone_Lable->setText(user->getPhoneNum());
        // The first matching house wins; later ones in the same village are not looked at.
        return;
    }
}

// The row positions count on a translucent bar. The bar belongs to the navigation controller and
// not to this page, so viewWillDisappear sets it back for the page that comes next.
void O2O_editAddressViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(true);
}

void O2O_editAddressViewController::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

// Colours a caption by whether its value is empty. Nothing calls it by itself when a label
// changes, so code that sets a value's text has to call it afterwards.
void O2O_editAddressViewController::initAddressDisColor() {
    for (int tag = 1; tag <= 4; ++tag)
        FormParts::setColors(m_captions.value(tag),
                             valueLabel(tag)->text().isEmpty() ? kEmptyCaption : kFilledCaption);
}

// Gives null for a tag outside 1 to 4; editAction tests for that before it uses the label.
QLabel* O2O_editAddressViewController::valueLabel(int tag) const {
    switch (tag) {
    case 1:
        return m_quYu_Lable;
    case 2:
        return m_messAddress_Lable;
    case 3:
        return m_nameLable;
    case 4:
        return m_phone_Lable;
    default:
        return nullptr;
    }
}

void O2O_editAddressViewController::editAction(QAbstractButton* sender) {
    NavigationController* nav = navigationController();
    const int tag = Tag::of(sender);
    // The picker and the editor keep callbacks that may run after this page is gone, so they hold
    // a guarded pointer and test it first.
    const QPointer<O2O_editAddressViewController> self(this);
    if (tag == kVillageTag) {
        auto* picker = qobject_cast<CS_newAddressTreeViewController*>(
            Storyboard::instantiate(MallMemberScenes::kAddressTree));
        if (!picker) return;
        picker->setResultVillage([self](const QString& villageId, const QString& villageName) {
            if (!self) return;
            // Id and name are set together: the id identifies the village to the server, the name
            // is what the row shows, and a save is refused if either is empty.
            self->m_villageId = villageId;
            self->m_quYu_Lable->setText(villageName);
            self->initAddressDisColor();
        });
        if (nav) nav->pushViewController(picker, true);
        return;
    }
    auto* editor = qobject_cast<O2O_editAdressTextViewController*>(
        Storyboard::instantiate(MallMemberScenes::kEditAddressText));
    if (!editor) return;
    static const QHash<int, QString> titles{
        {2, QStringLiteral("门牌号")}, {3, QStringLiteral("收货人姓名")}, {4, QStringLiteral("电话号码")}};
    // The row tags 2, 3 and 4 are also the editor's tags for house number, name and phone, so the
    // number passes through unchanged. The setters run before the push because the editor reads
    // them when its view loads.
    editor->setSuperTag(tag);
    if (QLabel* label = valueLabel(tag)) {
        editor->setTitStr(titles.value(tag));
        editor->setMorenStr(label->text());
        editor->returnAddressTest([self, tag](const QString& text) {
            if (!self) return;
            self->valueLabel(tag)->setText(text);
            self->initAddressDisColor();
        });
    }
    if (nav) nav->pushViewController(editor, true);
}

// Takes the shown values as they are, so the checks in saveAddressAction must have passed first.
// The default flag of a loaded address is carried over, and an address without one is sent as not
// default.
QVariantMap O2O_editAddressViewController::collectFields() const {
    QVariantMap fields{{DeliveryAddress::UserId, UserInfoHelper::share()->getUserId()},
                       {DeliveryAddress::VillageId, m_villageId},
                       {DeliveryAddress::VillageName, m_quYu_Lable->text()},
                       {DeliveryAddress::HouseNumber, m_messAddress_Lable->text()},
                       {DeliveryAddress::Consignee, m_nameLable->text()},
                       {DeliveryAddress::Phone, m_phone_Lable->text()}};
    const QString isDefault = Foundation::textOf(m_addressDic.value(DeliveryAddress::IsDefault));
    fields.insert(DeliveryAddress::IsDefault, isDefault.isNull() ? DeliveryAddress::NotDefault : isDefault);
    const QString id = Foundation::textOf(m_addressDic.value(DeliveryAddress::Id));
    // The key is left out, not sent empty, when there is no id: savedAs takes its presence as the
    // sign of an existing record.
    if (!id.isNull()) fields.insert(DeliveryAddress::Id, id);
    return fields;
}

void O2O_editAddressViewController::saveAddressAction(QAbstractButton*) {
    // The first failing check decides the text: with house number and name both blank, only the
    // house number is asked for. QString() is null, unlike the texts, and means that all checks
    // passed.
    const QString refusal = m_villageId.isEmpty() || m_quYu_Lable->text().isEmpty() ? kNoVillage
                            : PVValidatieTool::isBlank(m_messAddress_Lable->text()) ? kNoHouse
                            : PVValidatieTool::isBlank(m_nameLable->text())         ? kNoName
                            : m_phone_Lable->text().isEmpty()                       ? kNoPhone
                                                                                    : QString();
    if (!refusal.isNull()) {
        StatusMessage::show(refusal);
        return;
    }
    // Comes before the button is disabled, so a tap the gate turns down leaves the page as it was.
    if (!m_gate || !m_gate->begin()) return;
    // Collected once, so the request, the later comparison and completeBlock all get the same
    // values even if a label changes meanwhile.
    const QVariantMap fields = collectFields();
    m_saveButton->setEnabled(false);
    m_sentFields = fields;
    // Tells m_doubt how to recognise this save in a list of addresses. It is set before the
    // request goes out, so it is in place whichever way the request ends.
    m_doubt.sent([fields](const QVariantMap& held) { return savedAs(held, fields); });
    const QPointer<O2O_editAddressViewController> self(this);
    const QPointer<ActGate> gate(m_gate);
    HttpTask* request = AppHTTPClient::sharePravoCookie()->postMethod(
        m_addNewAddress ? kAddPath : kUpdatePath, fields,
        [self, gate, fields](const QVariant& reply) {
            if (self) self->m_saveButton->setEnabled(true);
            const int code = ReplyEnvelope::code(reply);
            // A login taken over elsewhere does not count as an answer to the save, so m_doubt is
            // not told of one.
            if (self && code != ReplyEnvelope::LoginTakenOver) self->m_doubt.answered();
            if (code == ReplyEnvelope::Success) {
                if (gate) gate->accepted();
                ProgressHUD::dismiss(self);
                if (self) self->saved(fields);
            } else if (code == ReplyEnvelope::LoginTakenOver) {
                // The new read waits for the next tap here, while an ordinary refusal asks for it
                // at once.
                if (gate) gate->unsettled(ActGate::ReadAgain::AtNextAct);
                ProgressHUD::dismiss(self);
                if (self) UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
            } else {
                // The same 1.0 second goes to both calls: readAddresses shows a wait of its own,
                // which should not replace the refusal's text too early.
                ProgressHUD::showError(ReplyEnvelope::message(reply), kSaveRefusalSeconds);
                if (gate) gate->unsettled(ActGate::ReadAgain::Now, kSaveRefusalSeconds);
            }
        },
        [self, gate, fields](const QString& failure) {
            if (!self) return;
            self->m_saveButton->setEnabled(true);
            // The address may have been saved all the same: the addresses are read again, and
            // what the server holds tells whether the save went through (a cancel by the
            // resident, a null failure, shows no failure text).
            self->m_doubt.unknown();
            // Kept for readAddresses, which shows no failure text if the resident cancelled the
            // save.
            self->m_lostSaveCancelled = failure.isNull();
            if (gate) gate->unsettled();
        },
        false);
    ProgressHUD::showWaitFor({request}, kBusy);
}

void O2O_editAddressViewController::saved(const QVariantMap& fields) {
    // Copied before the pop, so the call below does not depend on a member of a page that has left
    // the stack.
    const CompleteBlock complete = m_completeBlock;
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
    if (complete) complete(fields);
}

void O2O_editAddressViewController::readAddresses(ActGate::Settled settled) {
    const QPointer<O2O_editAddressViewController> self(this);
    // Both ends of the request come here: a list, even an empty one, means the read worked, and
    // nullopt means it failed.
    const auto ended = [self, settled](const std::optional<QVariantList>& addresses) {
        ProgressHUD::dismiss(self);
        // With the page gone there is no save left to judge, but the gate still gets its result.
        if (!self) return settled(addresses.has_value());
        // A failed read keeps a save in doubt: the next tap reads again first. With nothing in
        // doubt (the read as the page opens) it shuts nothing.
        const ActDoubt::Settled doubt = self->m_doubt.settle(addresses);
        // The gate is settled before saved() pops the page.
        settled(doubt.verdict != ActDoubt::Verdict::Unknown);
        // The server holds the address the save made: the page goes on as after a success.
        if (doubt.verdict == ActDoubt::Verdict::WentThrough) return self->saved(self->m_sentFields);
        if (doubt.verdict == ActDoubt::Verdict::DidNot && !self->m_lostSaveCancelled)
            ProgressHUD::showError(kSaveFailed);
    };
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        O2O_addressListViewController::kAllPath,
        QVariantMap{{DeliveryAddress::UserId, UserInfoHelper::share()->getUserId()}},
        [ended](const QVariant& reply) {
            // A refused read must not pass as an empty list, which would say that the server holds
            // no address and so that the save failed.
            if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return ended(std::nullopt);
            ended(addressesIn(reply.toMap().value(ReplyEnvelope::Data).toList()));
        },
        [ended](const QString& failure) {
            // Goes first because it dismisses the progress display; the error text is shown after
            // that.
            ended(std::nullopt);
            // A cancel by the resident has no failure text (a null one) and shows nothing.
            if (!failure.isNull()) ProgressHUD::showError(MallPageSupport::kNetworkError);
        },
        false);
    ProgressHUD::showWaitFor({request}, kBusy);
}
