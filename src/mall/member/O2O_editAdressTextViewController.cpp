/*
 * Edits one line of text under rules picked by m_superTag, which with the title and starting text
 * must be set before the view loads. While typing, textFieldShouldChangeCharactersInRange applies
 * the cap from lengthLimit; on save, refusalOf makes the full checks, and the text goes to
 * m_returnText only if it passes.
 */
#include "O2O_editAdressTextViewController.h"

#include "account/FormParts.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Screen.h"
#include "ui/NSStringEncrypto.h"
#include "ui/PVValidatieTool.h"
#include "ui/StatusMessage.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QColor kTextFormBackground(0xF4, 0xF4, 0xF4);
// The longest texts a save accepts. For names this is stricter than the typing cap: 12 characters
// can be typed, but saving them is refused.
constexpr int kHouseLongest = 50;
constexpr int kNameLongest = 8;
} // namespace

O2O_editAdressTextViewController::O2O_editAdressTextViewController(QObject* parent)
    : PVBaseViewController(parent) {}

O2O_editAdressTextViewController::~O2O_editAdressTextViewController() = default;

int O2O_editAdressTextViewController::lengthLimit(int tag) {
    switch (tag) {
    case kHouseTag:
        return 50;
    case kNameTag:
        return 15;
    case kPhoneTag:
        return 11;
    case kPostCodeTag:
        return 6;
    default:
        return 0;
    }
}

// Returns at the first failed check, so a house number that is too long and holds an emoji is
// refused for the emoji. An unknown tag passes unchecked.
QString O2O_editAdressTextViewController::refusalOf(int tag, const QString& text) {
    // It is enough that one of the two validators accepts the number.
    if (tag == kPhoneTag && !PVValidatieTool::isPhone(text) && !NSStringEncrypto::validateTelphone(text))
        return kBadPhone;
    // An empty post code passes; a filled one must be valid.
    if (tag == kPostCodeTag && !text.isEmpty() && !PVValidatieTool::isYouBian(text)) return kBadPostCode;
    if ((tag == kHouseTag || tag == kNameTag) && PVValidatieTool::stringContainsEmoji(text)) return kEmoji;
    // Exactly 50 characters still pass and 51 are refused. size() counts UTF-16 units, so a rare
    // character outside the basic plane counts as two.
    if (tag == kHouseTag && text.size() > kHouseLongest) return kHouseTooLong;
    if (tag == kNameTag && text.size() > kNameLongest) return kNameTooLong;
    return {};
}

void O2O_editAdressTextViewController::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    QWidget* box = FormParts::whiteBox(view);
    box->setGeometry(0, 15, view->width(), 44);
    m_messTextView = FormParts::plainField(box, QStringLiteral("messTextView"), QString());
    m_messTextView->setGeometry(10, 0, box->width() - 20, box->height());
    setView(view);
}

void O2O_editAdressTextViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    Animation::setBackgroundColor(view(), kTextFormBackground);
    m_messTextView->setTextMargins(5, 0, 0, 0);
    m_messTextView->setText(m_morenStr);
    switch (m_superTag) {
    case kHouseTag:
        m_messTextView->setPlaceholderText(QStringLiteral("如：1期10栋1单元3206"));
        break;
    case kNameTag:
        m_messTextView->setPlaceholderText(QStringLiteral("姓名"));
        break;
    case kPhoneTag:
        m_messTextView->setPlaceholderText(QStringLiteral("联系电话"));
        TextInputMode::setKeyboardType(m_messTextView, TextInputMode::KeyboardType::NumberPad);
        break;
    case kPostCodeTag:
        m_messTextView->setPlaceholderText(QStringLiteral("邮编"));
        TextInputMode::setKeyboardType(m_messTextView, TextInputMode::KeyboardType::NumberPad);
        break;
    default:
        break;
    }
    TextChangeFilter::install(m_messTextView, [this](QLineEdit*, const TextChangeFilter::Change& change) {
        return textFieldShouldChangeCharactersInRange(change);
    });
    connect(m_messTextView, &QLineEdit::returnPressed, m_messTextView,
            [this] { m_messTextView->clearFocus(); });
    setTitle(m_titStr);
    QPushButton* save =
        FormParts::barTextButton(QStringLiteral("保存"), QStringLiteral("saveBtn"), QSize(40, 30));
    connect(save, &QPushButton::clicked, this, [this, save] { saveAction(save); });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(save, this));
}

bool O2O_editAdressTextViewController::textFieldShouldChangeCharactersInRange(
    const TextChangeFilter::Change& change) const {
    const int limit = lengthLimit(m_superTag);
    // Deletions have an empty replacement and must pass, or a full field could not be shortened.
    if (limit == 0 || change.replacement.isEmpty()) return true;
    // change.text is the text before the change: for a phone (limit 11), a text of 10 takes one
    // more digit and a text of 11 takes none.
    return change.text.size() < limit;
}

void O2O_editAdressTextViewController::saveAction(QAbstractButton*) {
    const QString text = m_messTextView->text();
    const QString refusal = refusalOf(m_superTag, text);
    // A refusal leaves the page open with the text in place, so it can be corrected.
    if (!refusal.isNull()) {
        StatusMessage::show(refusal);
        return;
    }
    if (m_returnText) m_returnText(text);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
