/*
 * Builds and runs a form that gathers a village, a kind, a text and photos and sends them in one
 * request. buildContent makes the widgets that loadUI then fills and connects, so it has to run
 * first. A loaded house list with entries and the village chooser both end in setVillage, which
 * keeps m_vInfoDic and the label in step. The checks, send and listedAs take the village from
 * m_vInfoDic, but read the text and the kind from the widgets at the moment they are called.
 * popView looks for the list page in the navigation stack, has it reload and returns to it.
 */
#include "PVAddCompaintViewController.h"

#include "ComplaintRecord.h"
#include "PVComplaintViewController.h"
#include "PropertyForm.h"
#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "RequestListPage.h"
#include "account/AccountReply.h"
#include "account/AccountSupport.h"
#include "account/PVChooseVillageViewController.h"
#include "net/IdentityFields.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "store/House.h"
#include "store/UserInfoHelper.h"
#include "ui/PVValidatieTool.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The icon and the text colour follow the checked state through the On pixmap and the :checked
// rule, so callers only ever set that state. The button belongs to parent, takes no focus when
// clicked and knows nothing of its neighbour: chooseTypeAction keeps the pair exclusive.
QPushButton* kindButton(QWidget* parent, const char* name, const QString& title, const QString& image,
                        const QString& selectedImage) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(14));
    QIcon icon;
    icon.addPixmap(Image::named(image), QIcon::Normal, QIcon::Off);
    icon.addPixmap(Image::named(selectedImage), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    button->setIconSize(QSize(26, 26));
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: "
                       "rgb(102,102,102); } QPushButton:checked { color: rgb(51,51,51); }"));
    return button;
}
} // namespace

// The first photo's left edge, 0, is also the left of the add button's rectangle in
// buildPhotoStrip; change the two together.
PVAddCompaintViewController::PVAddCompaintViewController(QObject* parent)
    : RequestFormPage({.placeholder = kPlaceholder, .firstPhotoLeft = 0, .keyboardToolbar = false}, parent) {}

// The scene: the village row, the kind row, and the content view with the text, the photo strip
// and the submit button.
int PVAddCompaintViewController::buildContent(QWidget* content) {
    m_bgView = content;
    m_bgView->setObjectName(QStringLiteral("bgView"));

    const PropertyForm::ChooserRow villageRow =
        PropertyForm::chooserRow(m_bgView, QStringLiteral("所在小区"), "villageNameLabel");
    m_villageNameLabel = villageRow.value;
    m_chooseVillageBtn = villageRow.button;

    QWidget* kindRow = PropertyLook::whiteBand(m_bgView, 70, 56);
    QLabel* kindTitle = PropertyLook::label(kindRow, 14, PropertyLook::textColor());
    kindTitle->setText(QStringLiteral("反馈类型"));
    kindTitle->setGeometry(PropertyForm::kMargin, 0, 80, 56);
    m_chooseComplaintBtn =
        kindButton(kindRow, "chooseComplaintBtn", QStringLiteral("投诉"),
                   QStringLiteral("complaint_complaintAdd"), QStringLiteral("complaint_selectedComplaint"));
    m_chooseComplaintBtn->setGeometry(96, 8, 90, 40);
    m_chooseSuggestionBtn =
        kindButton(kindRow, "chooseSuggestionBtn", QStringLiteral("建议"),
                   QStringLiteral("complaint_suggestionAdd"), QStringLiteral("complaint_selectedSuggestion"));
    m_chooseSuggestionBtn->setGeometry(196, 8, 90, 40);

    // Bands are placed by top and height: this one covers 136 to 406, and the 420 returned below
    // leaves 14 points under it. The text box, the photo strip and the submit button sit inside
    // it, so their positions count from its top.
    m_contentView = PropertyLook::whiteBand(m_bgView, 136, 270);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    buildTextBox(m_contentView, "mTextView", 120, "holderLabel");

    m_submitBtn = PropertyForm::submitButton(m_contentView, 214);
    return 420;
}

void PVAddCompaintViewController::loadUI() {
    // Read once and then used for the bind request, the send and the list read, so all three
    // concern the same user while the page is open.
    m_userId = UserInfoHelper::share()->getUserId();
    setTitle(kTitle);

    connect(m_submitBtn, &QPushButton::clicked, this, [this] { submitAction(m_submitBtn); });

    setUpTextBox(3);

    m_villageNameLabel->setText(Values::textOrEmpty(m_vInfoDic, "des"));
    m_chooseComplaintBtn->setChecked(true);
    m_chooseSuggestionBtn->setChecked(false);
    for (QPushButton* kind : {m_chooseComplaintBtn.data(), m_chooseSuggestionBtn.data()})
        connect(kind, &QPushButton::clicked, this, [this, kind] { chooseTypeAction(kind); });
    connect(m_chooseVillageBtn, &QPushButton::clicked, this,
            [this] { chooseVillageAction(m_chooseVillageBtn); });

    // A tap anywhere ends editing; the tap still reaches the views below.
    PropertyForm::endEditingOnTap(this, {m_bgView, m_contentView}, [this] { keyboardHide(); });
    buildPhotoStrip();
    getUserBindInfoWithUserId(m_userId);
}

// --- the village ---

void PVAddCompaintViewController::bindListLoaded(bool ok, const QVariantList& houses) {
    // Matters only for an empty list: a good answer then clears m_mData, a failed one keeps the
    // old entries. A list with entries replaces m_mData further down in either case.
    if (ok) m_mData = houses;
    if (houses.isEmpty()) {
        m_villageNameLabel->setText(kChooseVillage);
        return;
    }
    // The store gets the full list; the cut to one entry per village that follows is for this page
    // and its chooser only.
    UserInfoHelper::share()->changeUserInfoOrBindInfoWith(houses, QStringLiteral("bind"));
    m_mData = AccountSupport::lastHousePerVillage(houses);
    setVillage(PropertyListPage::inSelectedVillage(m_mData));
}

// m_vInfoDic is what gets checked and sent, the label only shows it, so both change together here.
void PVAddCompaintViewController::setVillage(const QVariantMap& village) {
    m_vInfoDic = village;
    m_villageNameLabel->setText(Values::textOrEmpty(village, "des"));
}

void PVAddCompaintViewController::chooseVillageAction(QAbstractButton*) {
    PropertyForm::pickHouse(this, PVChooseVillageViewController::kAddComVC, m_mData,
                            [this](const QVariantMap& village) { setVillage(village); });
}

// Qt toggles a checkable button before it emits clicked, so a click on the chosen kind would leave
// neither checked. Clearing both and then checking the sender ends with exactly one in either
// case. setChecked emits no clicked signal, so this slot does not call itself.
void PVAddCompaintViewController::chooseTypeAction(QAbstractButton* sender) {
    m_chooseComplaintBtn->setChecked(false);
    m_chooseSuggestionBtn->setChecked(false);
    sender->setChecked(true);
}

// --- sending ---

QString PVAddCompaintViewController::firstFailingCheck() const {
    // The first failure decides the message, so the order is part of the behaviour: a blank text
    // gets its own prompt before its length is looked at. An empty result means that no check
    // failed.
    const QString text = m_textView->toPlainText();
    if (PVValidatieTool::stringContainsEmoji(text)) return QStringLiteral("输入内容不能含有表情");
    if (PVValidatieTool::isBlank(text)) return QStringLiteral("请输入投诉或建议内容！");
    // Both limits are allowed values and the text is counted untrimmed: 9 units fail, 10 and 100
    // pass, 101 fail.
    if (text.size() < kMinLength || text.size() > kMaxLength)
        return QStringLiteral("内容请输入10～100个字符！");
    if (House::fromServer(m_vInfoDic).villageId().isEmpty()) return QStringLiteral("请先选择小区");
    return {};
}

void PVAddCompaintViewController::submitAction(QAbstractButton*) {
    submit();
}

// The kind is stored nowhere but in the buttons; whenever the complaint button is unchecked the
// result is the suggestion code.
QString PVAddCompaintViewController::chosenType() const {
    return m_chooseComplaintBtn->isChecked() ? ComplaintRecord::kComplaintCode
                                             : ComplaintRecord::kSuggestionCode;
}

QPointer<RequestManager> PVAddCompaintViewController::send() {
    return submitCompaintOrAdviceWithUserId(m_userId, House::fromServer(m_vInfoDic).villageId(), chosenType(),
                                            m_textView->toPlainText());
}

QPointer<RequestManager> PVAddCompaintViewController::readList(UserAPI::Block block) {
    return UserAPI::getOrPost(
        0, QStringLiteral("advice/load"),
        IdentityFields::baseUser(m_userId, {{QStringLiteral("pageNo"), QStringLiteral("1")},
                                            {QStringLiteral("pageSize"), RequestListPage::kPageSize}}),
        std::move(block));
}

// Built from the same sources as send, namely m_vInfoDic, chosenType() and the untrimmed text, so
// it matches what was sent only while the form is left unchanged.
QVariantMap PVAddCompaintViewController::listedAs() const {
    // A complaint record names its village by its name.
    return {{QStringLiteral("des"), Values::textOrEmpty(m_vInfoDic, "des")},
            {QStringLiteral("type"), chosenType()},
            {QStringLiteral("message"), m_textView->toPlainText()}};
}

QPointer<RequestManager>
PVAddCompaintViewController::submitCompaintOrAdviceWithUserId(const QString& userId, const QString& villageId,
                                                              const QString& type, const QString& message) {
    static const AccountReply::Rules rules{.loginTakenOver = true,
                                           .reLoginBack = false,
                                           .refusalText = QStringLiteral("出错了,请稍后再试！"),
                                           .failureText = QStringLiteral("亲，网络不给力哦！")};
    return UserAPI::submitCompaintOrAdviceWithUserId(userId, villageId, type, message, imageArry(),
                                                     sendCompletion(rules, kSubmitted));
}

void PVAddCompaintViewController::popView() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    // Only the first complaint list in the stack is used, and the return ends the walk once the
    // pop has changed that stack. If there is none, the page stays where it is.
    for (ViewController* page : navigation->viewControllers()) {
        auto* list = qobject_cast<PVComplaintViewController*>(page);
        if (!list) continue;
        list->loadData();
        navigation->popToViewController(list, true);
        return;
    }
}
